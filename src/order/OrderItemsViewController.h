#pragma once

#include "ListPick.h"
#include "OrderFormTable.h"
#include "context/SelectDataViewController.h"
#include "model/Order.h"
#include "model/OrderItem.h"
#include "platform/ProgressHold.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::order {

class OrderHeaderViewController;

// Items of a normal order: one material from the customer's price list, its price,
// quantity and copies, then the submission. Works on the header screen's order.
class OrderItemsViewController : public kova::platform::ViewController,
                                 public context::SelectDataViewDelegate
{
    Q_OBJECT
    KOVA_SCREEN("OrderItemsView.qml")
    Q_PROPERTY(QString customNameText READ customNameText NOTIFY customNameTextChanged)
    Q_PROPERTY(QString creditsText READ creditsText NOTIFY creditsTextChanged)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool copyCountShown READ copyCountShown NOTIFY copiesChanged)
    Q_PROPERTY(QString copyCountText READ copyCountText NOTIFY copiesChanged)
    Q_PROPERTY(int copies READ copies NOTIFY copiesChanged)

public:
    OrderItemsViewController(context::AppContext &context, OrderHeaderViewController *header,
                             QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    // Set before the screen shows: once today's price list is in, its entry for this
    // material (by number, or by name when the number is unknown) is picked at today's
    // price, and the quantity entered as the user would, credit check included. A
    // material no longer listed is told and leads back to the header.
    void repeatItem(const model::OrderItem &item) { m_repeatItem = item; }

    OrderHeaderViewController *header() const { return m_header; }
    const QList<model::OrderItem> &itemsArray() const { return m_itemsArray; }
    const QList<model::OrderItem> &filterItemsArray() const { return m_filterItemsArray; }
    const QList<OrderTableStruct> &formRows() const { return m_table.rows(); }
    // The row of that key, or null.
    const OrderTableStruct *row(const QString &key) const { return m_table.row(key); }

    QString customNameText() const;
    QString creditsText() const;
    QAbstractItemModel *rows() { return m_table.model(); }
    bool copyCountShown() const;
    QString copyCountText() const;
    int copies() const;

    Q_INVOKABLE void selectRow(int index);
    Q_INVOKABLE void selectItemsAction();
    Q_INVOKABLE void enterPriceAction();
    Q_INVOKABLE void enterAmountAction();
    Q_INVOKABLE void copyOrderAction();
    Q_INVOKABLE void noticeAction(bool on);
    Q_INVOKABLE void orderAction();

    int numberOfRows() const override;
    RowTitles rowTitles(int row) const override;
    void filterRows(context::SelectDataViewController &searchField, const QString &text) override;
    void resetRows() override;
    void reloadRows() override {}

signals:
    void customNameTextChanged();
    void creditsTextChanged();
    void copiesChanged();

private:
    // The header screen's order; none once that screen is gone.
    model::Order *workingOrder();
    const model::Order *workingOrder() const;
    void runAction(RowAction action);
    // Whether a tap on the row does something now; the view marks only those rows.
    bool rowTappable(const OrderTableStruct &row) const;
    void reloadTable();
    void showOrder();
    // Leaves this screen when it is still on top.
    void leave();
    bool materialPicked() const;
    void fetchPriceList();
    void itemPicked(model::OrderItem item);
    void priceEntered(float price);
    void amountEntered(const QString &text);
    // The quantity, once the credit check allows it; false (and told) when it does not.
    bool setQuantity(float quantity);
    void applyRepeatItem(const model::OrderItem &wanted);
    void recomputeAllPrice();
    void reloadBoth();
    // The value the credit check counts for this order, kept up to date as it changes,
    // and the order kept on the device as it now is.
    void updateOrderValue();

    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    OrderFormTable m_table;
    QPointer<OrderHeaderViewController> m_header;
    QList<model::OrderItem> m_itemsArray;
    QList<model::OrderItem> m_filterItemsArray;
    ListPick<model::OrderItem> m_pick;
    std::optional<model::OrderItem> m_repeatItem;
};

} // namespace kova::order
