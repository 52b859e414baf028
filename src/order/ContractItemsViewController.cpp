/*
 * Lists the items of one contract for ordering. Every appearance reads the contract's items from
 * the gateway. Once the Inco1 reference list is also available, takeItems drops items without a
 * material and fills in their delivery-term names, and showItems builds the rows. A tapped row
 * opens the entry dialog modally with a copy of the order carrying that item. The cart button text
 * follows the cart's order count through the cartChanged connection.
 */
#include "ContractItemsViewController.h"

#include "CartViewController.h"
#include "EnterOrderInfoViewController.h"
#include "context/AppContext.h"
#include "gateway/OrderApi.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kova::order {

ContractItemsViewController::ContractItemsViewController(context::AppContext &context,
                                                         const model::Order &order,
                                                         CartViewController *orderCart,
                                                         QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context),
      m_busy(context.progress()), m_order(order), m_orderCart(orderCart)
{
    // The cart button text is read again whenever the cart changes.
    connect(&m_context.cart(), &context::OrderCartStore::cartChanged, this,
            &ContractItemsViewController::cartButtonTextChanged);
}

void ContractItemsViewController::loaded()
{
    setTitle(localized("合約物料"));
}

QString ContractItemsViewController::contractText() const
{
    return localized("合約編號:") + m_order.contract2.vbeln;
}

void ContractItemsViewController::willAppear()
{
    // The items are loaded on every appearance, including the return from the entry dialog.
    loadItems();
}

void ContractItemsViewController::loadItems()
{
    m_busy.show(localized("讀取物料中…"));
    QPointer<ContractItemsViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .getCustContract1(m_order.contract2.vbeln, this, [self](const auto &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            // A reply without a value counts as failure. A successful status then shows the format
            // message; otherwise the gateway's own message is shown.
            if (!reply.value) {
                QPointer<ContractItemsViewController> screen = self;
                self->m_context.alerts().show(
                    {localized("無法取得物料清單"),
                     status.isSuccess ? localized("物料資料格式錯誤") : status.message,
                     {{localized("確定"), platform::AlertButton::Style::Cancel,
                       [screen](const QString &) {
                           // OK leaves only if the screen still exists and is still on top.
                           if (screen && screen->m_context.navigator().top() == screen)
                               screen->m_context.navigator().pop();
                       }}},
                     {}});
                return;
            }
            const QList<model::OrderItem> fetched = *reply.value;
            // The fetched items are held until the Inco1 list is available, because takeItems
            // names their delivery terms from it.
            self->m_lists.after({context::ReferenceListKind::Inco1},
                                [screen = self.data(), fetched] { screen->takeItems(fetched); });
        });
}

void ContractItemsViewController::takeItems(const QList<model::OrderItem> &fetched)
{
    // A missing Inco1 list becomes an empty one, so the items keep their term names as fetched.
    const QList<model::Inco1> inco1s =
        m_context.referenceLists().inco1List().value_or(QList<model::Inco1>());
    QList<model::OrderItem> items;
    for (model::OrderItem item : fetched) {
        // Without a material there is nothing to order.
        if (item.matnr.isEmpty())
            continue;
        // The first Inco1 entry with the same code gives the name; items with no match keep
        // inco1Bezei as fetched.
        for (const model::Inco1 &i : inco1s)
            if (i.inco1 == item.inco1) {
                item.inco1Bezei = i.bezei;
                break;
            }
        items.append(item);
    }
    m_itemsArray = items;
    // m_loaded lets emptyShown tell "no items" apart from "not loaded yet".
    m_loaded = true;
    showItems();
}

void ContractItemsViewController::showItems()
{
    QList<platform::Row<RowRole>> rows;
    for (const model::OrderItem &item : std::as_const(m_itemsArray))
        rows.append(
            {{RowRole::ItemName, item.maktx + QStringLiteral(" (") + item.matnr + QLatin1Char(')')},
             {RowRole::Inco1Text, item.inco1Bezei},
             {RowRole::PriceText, model::floatText(item.price)},
             {RowRole::AmountText, model::floatText(float(item.zmeng))}});
    m_rows.setRows(rows);
    emit emptyShownChanged();
}

void ContractItemsViewController::selectRow(int row)
{
    // The top-of-stack check keeps a second dialog from opening while one is already presented.
    if (row < 0 || row >= m_itemsArray.size() || m_context.navigator().top() != this)
        return;
    // The item goes into a copy, so m_order stays without an item for the next tap.
    model::Order order = m_order;
    const model::OrderItem &item = m_itemsArray.at(row);
    order.orderItem = item;
    // The lines SAP gets carry the order's delivery terms: the contract item's.
    order.inco1 = {item.inco1, item.inco1Bezei};
    order.inco2.inco2 = item.inco2;
    auto entry = std::make_unique<EnterOrderInfoViewController>(m_context, order);
    entry->setOrderCartVC(m_orderCart);
    m_context.navigator().present(std::move(entry), platform::Navigator::Presentation::Modal);
}

void ContractItemsViewController::cartAction()
{
    if (m_context.navigator().top() == this)
        m_context.navigator().openRightPanel();
}

QString ContractItemsViewController::cartButtonText() const
{
    return cartButtonTitle(int(m_context.cart().cartOrders().size()));
}

} // namespace kova::order
