#pragma once

#include "ListWait.h"
#include "model/Order.h"
#include "model/OrderItem.h"
#include "platform/ProgressHold.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>

namespace kova::context {
class AppContext;
}

namespace kova::order {

class CartViewController;

// The items of one contract with their price and remaining quantity; an item opens
// the entry dialog that puts it into the cart. Read again on every appearance, so the
// remaining quantities are SAP's.
class ContractItemsViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("ContractItemsView.qml")
    Q_PROPERTY(QString contractText READ contractText CONSTANT)
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString cartButtonText READ cartButtonText NOTIFY cartButtonTextChanged)
    Q_PROPERTY(bool emptyShown READ emptyShown NOTIFY emptyShownChanged)

public:
    // The roles of the rows of `rows`.
    enum class RowRole { ItemName, Inco1Text, PriceText, AmountText };
    Q_ENUM(RowRole)

    ContractItemsViewController(context::AppContext &context, const model::Order &order,
                                CartViewController *orderCart, QObject *parent = nullptr);

    void loaded() override;
    void willAppear() override;

    const model::Order &order() const { return m_order; }
    const QList<model::OrderItem> &itemsArray() const { return m_itemsArray; }
    QString contractText() const;
    QAbstractItemModel *rows() { return &m_rows; }
    // The cart button, with the number of orders in the cart.
    QString cartButtonText() const;
    bool emptyShown() const { return m_loaded && m_itemsArray.isEmpty(); }

    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void cartAction();

signals:
    void cartButtonTextChanged();
    void emptyShownChanged();

private:
    void loadItems();
    void takeItems(const QList<model::OrderItem> &fetched);
    void showItems();

    context::AppContext &m_context;
    ListWait m_lists;
    platform::ProgressHold m_busy;
    model::Order m_order;
    QPointer<CartViewController> m_orderCart;
    QList<model::OrderItem> m_itemsArray;
    bool m_loaded = false;
    platform::Rows<RowRole> m_rows;
};

} // namespace kova::order
