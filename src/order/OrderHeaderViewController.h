#pragma once

#include "ListWait.h"
#include "OrderFormTable.h"
#include "model/Order.h"
#include "model/OrderType.h"
#include "platform/ProgressHold.h"
#include "platform/ViewController.h"

#include <QList>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

// Header of a normal order: order type, transport mode and remark, pre-delivery
// place, delivery method and shipping point of one new order.
class OrderHeaderViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("OrderHeaderView.qml")
    Q_PROPERTY(QString customNameText READ customNameText NOTIFY customNameTextChanged)
    Q_PROPERTY(QString creditsText READ creditsText NOTIFY creditsTextChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)

public:
    explicit OrderHeaderViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    // The customer picked on the order-type screen.
    void setCustomer(const model::OrderCustomer &customer);
    // The order as a run before this one left it (its customer stays the one set):
    // every row shows it again, the shipping point chosen included.
    void restoreOrder(const model::Order &order);
    // Set before the screen shows: its header comes from `source` as far as today's
    // lists hold it, and once the credit and the shipping point are in, the items
    // screen opens for `source`'s material and quantity. Anything missing keeps the
    // user here to fill it, without a word (as for a remembered header).
    void repeatOrder(const model::Order &source) { m_repeat = source; }

    model::Order &order() { return m_order; }
    const model::Order &order() const { return m_order; }
    const QList<OrderTableStruct> &formRows() const { return m_table.rows(); }
    // The row of that key, or null.
    const OrderTableStruct *row(const QString &key) const { return m_table.row(key); }

    QString customNameText() const;
    QString creditsText() const;
    QAbstractItemModel *rows() { return m_table.model(); }

    // Shows the rows as they are now.
    void reloadTable();
    // Recomputes the row values from the order (once the lists they name are in), then
    // reloads.
    void refresh();

    Q_INVOKABLE void selectRow(int index);
    Q_INVOKABLE void nextAction();
    Q_INVOKABLE void closeAction();

signals:
    void customNameTextChanged();
    void creditsTextChanged();

private:
    void runAction(RowAction action);
    // Leaves this screen when it is still on top.
    void leave();
    void prepareHeader();
    // The header of the last order placed for this customer, as far as the lists hold it.
    void applyRememberedHeader();
    // Whether every value of `kept` came back.
    bool applyRememberedHeader(const model::Order &kept);
    // A repeat goes on to the items once everything the header waits for is in.
    void continueRepeat();
    void buildRows();
    void applyOrderTypes();
    void offerShippingPoint();
    void queryCredit();
    void queryShippingPoint();
    // Shows the changed order and works out its row values again.
    void orderChanged();
    void orderTypeAction();
    void transTypeAction();
    void transTypeRemarkAction();
    void preDeliveryLocationAction();
    void inco1Action();
    void tvstzAction();

    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    ListWait m_lists;
    OrderFormTable m_table;
    model::Order m_order;
    QList<model::OrderType> m_orderTypeArray;
    QString m_keptVstel;
    std::optional<model::Order> m_repeat;
    // What a repeat waits for: its header applied (and whether all of it was still
    // listed), the credit and the shipping point.
    bool m_repeatHeaderIn = false;
    bool m_repeatHeaderWhole = false;
    bool m_creditIn = false;
    bool m_shippingIn = false;
};

} // namespace kova::order
