/*
 * Shows one customer's contracts for a contract order, beside a cart panel set through
 * setOrderCart. On an appearance with a credit of 0, it queries the customer's credit, then loads
 * the contracts, then waits for the order-type reference list before showRows builds one row per
 * contract number. A tapped row pushes that contract's items screen with a fresh order sequence
 * and passes the cart panel on to it. Each load failure alerts and leaves, and leaving with a
 * non-empty cart asks for confirmation first.
 */
#include "ContractViewController.h"

#include "CartViewController.h"
#include "ContractItemsViewController.h"
#include "context/AppContext.h"
#include "gateway/OrderApi.h"
#include "model/Numbers.h"
#include "model/Uuid.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace kova::order {

ContractViewController::ContractViewController(context::AppContext &context,
                                               const model::OrderCustomer &customer,
                                               QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context),
      m_busy(context.progress())
{
    // The cart button count follows the cart store's changes, and the credit text follows its
    // credit changes.
    connect(&m_context.cart(), &context::OrderCartStore::cartChanged, this,
            &ContractViewController::cartButtonTextChanged);
    m_order.orderCustomer = customer;
    connect(&m_context.cart(), &context::OrderCartStore::creditValueChanged, this,
            &ContractViewController::creditsTextChanged);
}

void ContractViewController::loaded()
{
    setTitle(localized("合約訂單"));
    // Both texts are announced once loaded, so the view reads the customer name and the credit
    // already held.
    emit creditsTextChanged();
    emit customNameTextChanged();
}

void ContractViewController::setOrderCart(CartViewController *cart, int width)
{
    m_orderCart = cart;
    m_cartWidth = width;
}

CartViewController *ContractViewController::orderCart() const
{
    return m_orderCart;
}

QString ContractViewController::customNameText() const
{
    const QString &name = m_order.orderCustomer.name1;
    return name.isEmpty() ? QString() : localized("客戶:") + name;
}

QString ContractViewController::creditsText() const
{
    const QString text = model::currencyText(m_context.cart().creditValue());
    // "0.0" is shown whenever currencyText gives an empty text.
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

void ContractViewController::willAppear()
{
    // The contracts belong to the credit load: a customer pick resets the credit to 0,
    // coming back from the items keeps both.
    if (m_context.cart().creditValue() == 0)
        queryCredit();
}

void ContractViewController::queryCredit()
{
    m_busy.show(localized("查詢信用額度中…"));
    QPointer<ContractViewController> self(this);
    m_context.customers().queryCustomerCredit(
        m_order.orderCustomer, m_context.cart(), this, [self](const gateway::Reply<> &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            // Both an unsuccessful status and a success without return JSON count as failure, and
            // the screen leaves after the alert.
            if (!status.isSuccess || !status.returnJson) {
                self->failAndLeave(localized("無法取得信用額度"), status.message);
                return;
            }
            // A cart kept from an earlier run meets today's credit: told as any change
            // that no longer fits.
            context::OrderCartStore &cart = self->m_context.cart();
            // canAddOrderValue(0) being false means the kept cart already goes past the credit.
            // The user is told, but the contracts still load.
            if (!cart.cartOrders().isEmpty() && !cart.canAddOrderValue(0))
                self->m_context.alerts().inform(localized("已超過信用額度，無法在下單"), QString());
            self->loadContracts();
        });
}

void ContractViewController::loadContracts()
{
    m_busy.show(localized("讀取合約中…"));
    QPointer<ContractViewController> self(this);
    gateway::OrderApi(m_context.gateway(), m_context.userInfo(), m_context.clock())
        .getCustContract2(m_order.orderCustomer.kunnr, this, [self](const auto &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            // A missing list is no contract; a success without a readable list is a
            // reply we cannot read.
            if (!reply.value) {
                self->failAndLeave(localized("無法取得合同清單"),
                                   status.isSuccess ? localized("合約資料格式錯誤")
                                                    : status.message);
                return;
            }
            QList<model::Contract2> contracts;
            for (const model::Contract2 &c : *reply.value) {
                // A line without a contract number cannot be ordered against.
                if (!c.vbeln.isEmpty())
                    contracts.append(c);
            }
            self->m_contractsArray = contracts;
            self->rebuildRows();
        });
}

void ContractViewController::rebuildRows()
{
    // The rows wait for the order-type list, because the type names come from it.
    m_lists.after({context::ReferenceListKind::OrderType}, [this] { showRows(); });
}

void ContractViewController::showRows()
{
    QStringList numbers;
    QSet<QString> seen;
    // Only the first line of each contract number is kept, in order. For example, lines [A, A, B]
    // give rows A and B, and row A is built from the first A line.
    for (const model::Contract2 &c : std::as_const(m_contractsArray))
        if (!seen.contains(c.vbeln)) {
            seen.insert(c.vbeln);
            numbers << c.vbeln;
        }
    const auto &types = m_context.referenceLists().orderTypeList();
    // With no order-type list, the contracts are kept, but m_filterContractsArray, m_loaded and
    // the shown rows stay unchanged.
    if (!types)
        return; // the rows stay as they were
    QList<model::Contract2> rows;
    for (const QString &vbeln : std::as_const(numbers)) {
        // A match always exists, since numbers was built from this same array.
        auto first = std::find_if(m_contractsArray.cbegin(), m_contractsArray.cend(),
                                  [&vbeln](const model::Contract2 &c) { return c.vbeln == vbeln; });
        model::Contract2 row = *first;
        for (const model::OrderType &t : *types)
            if (t.otCode == row.auart) {
                // A contract type with no matching order type keeps otName as fetched.
                row.otName = t.otName;
                break;
            }
        rows.append(row);
    }
    m_filterContractsArray = rows;
    m_loaded = true;

    QList<platform::Row<RowRole>> shown;
    for (const model::Contract2 &c : std::as_const(m_filterContractsArray))
        shown.append({{RowRole::TypeText, c.otName + QLatin1Char('\n') + c.auart},
                      {RowRole::Auart, c.auart},
                      {RowRole::Vbeln, c.vbeln}});
    m_rows.setRows(shown);
    emit emptyShownChanged();
}

void ContractViewController::selectRow(int row)
{
    if (row < 0 || row >= m_filterContractsArray.size() || m_context.navigator().top() != this)
        return;
    // "ShowItemSegue"
    model::Order order = m_order;
    order.contract2 = m_filterContractsArray.at(row);
    // Each tap makes a new UUID, so every opening of the items screen carries its own order
    // sequence.
    order.orderSeq = model::newUuidText();
    auto items = std::make_unique<ContractItemsViewController>(m_context, order, m_orderCart);
    platform::ViewController *itemsPtr = items.get();
    m_context.navigator().push(std::move(items));
    if (m_orderCart)
        m_context.navigator().shareRightPanel(itemsPtr, m_orderCart, m_cartWidth);
}

void ContractViewController::closeAction()
{
    // An empty cart leaves without asking.
    if (m_context.cart().cartOrders().isEmpty()) {
        leave();
        return;
    }
    QPointer<ContractViewController> self(this);
    m_context.alerts().show({localized("離開下單"),
                             localized("離開後將會清空您購物車的內容，請確認。"),
                             {{localized("離開"), platform::AlertButton::Style::Default,
                               [self](const QString &) {
                                   // Only "離開" leaves; cancel does nothing.
                                   if (self)
                                       self->leave();
                               }},
                              {localized("取消"), platform::AlertButton::Style::Cancel, {}}},
                             {}});
}

void ContractViewController::cartAction()
{
    if (m_context.navigator().top() == this)
        m_context.navigator().openRightPanel();
}

void ContractViewController::failAndLeave(const QString &title, const QString &message)
{
    QPointer<ContractViewController> self(this);
    m_context.alerts().show({title,
                             message,
                             {{localized("確定"), platform::AlertButton::Style::Cancel,
                               [self](const QString &) {
                                   // The alert's only button leaves, if the screen still exists.
                                   if (self)
                                       self->leave();
                               }}},
                             {}});
}

void ContractViewController::leave()
{
    // The screen pops only while it is on top, so a screen pushed meanwhile is not removed.
    if (m_context.navigator().top() == this)
        m_context.navigator().pop();
}

QString ContractViewController::cartButtonText() const
{
    return cartButtonTitle(int(m_context.cart().cartOrders().size()));
}

} // namespace kova::order
