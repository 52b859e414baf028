/*
 * Starts order taking: the user picks a normal or a contract order, then a customer, and the
 * matching order screens are pushed. The customer list is loaded when it is missing. Both
 * didAppear and the load callback drive the two pending paths, a kept cart (m_resuming) and a
 * repeated order (m_repeat); each runs at most once, and only while this screen is on top. The
 * pick shows the user's recent customers that are still on the list above the searched list.
 * customerAt, numberOfRows, rowTitles and sectionTitle all share that row numbering through
 * recentRowsShown.
 */
#include "ChooseOrderTypeViewController.h"

#include "OrderHeaderViewController.h"
#include "OrderItemsViewController.h"
#include "OrderScreens.h"
#include "context/AppContext.h"
#include "context/CustomerPick.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Logging.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"

#include <QDebug>

namespace kova::order {

ChooseOrderTypeViewController::ChooseOrderTypeViewController(context::AppContext &context,
                                                             QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress())
{
}

void ChooseOrderTypeViewController::loaded()
{
    // The pick list is filled from the customer index already held, if any; the loadCustomers
    // callback fills it again when a list arrives.
    m_filterCustomerListArray.showAll(m_context.customers().customerIndex());
}

void ChooseOrderTypeViewController::willAppear()
{
    // With no list held, the busy indicator stays up until the loadCustomers callback dismisses
    // it.
    if (!m_context.customers().customerList()) {
        m_busy.show(localized("讀取客戶資料中…"));
        loadCustomers();
    }
    // Coming back here discards whatever was being ordered; a repeat discards it once
    // its customer is known to be still the user's.
    if (!m_resuming && !m_repeat) {
        m_context.cart().setCartOrders({});
        m_context.cart().setDraft(std::nullopt);
    }
}

void ChooseOrderTypeViewController::didAppear()
{
    // Both paths need the customer list; when it is not in yet, the loadCustomers callback
    // continues them instead.
    if (m_resuming && m_context.customers().customerList())
        continueResume();
    if (m_repeat && m_context.customers().customerList())
        continueRepeat();
}

void ChooseOrderTypeViewController::informCustomerGone(context::AppContext &context,
                                                       const model::OrderCustomer &customer)
{
    context.alerts().inform(localized("無法再下一單"),
                            localized("客戶 %1 已不在您的客戶清單中。")
                                .arg(customer.name1.isEmpty() ? customer.kunnr : customer.name1));
}

void ChooseOrderTypeViewController::continueRepeat()
{
    // The method returns while another screen covers this one. m_repeat stays set in that case, so
    // a later appearance can try again.
    if (!m_repeat || m_context.navigator().top() != this)
        return;
    // std::exchange clears m_repeat before any lookup, so a repeat is carried out at most once.
    const model::Order source = *std::exchange(m_repeat, std::nullopt);
    std::optional<model::OrderCustomer> customer;
    for (const model::OrderCustomer &c : *m_context.customers().customerList())
        if (c.kunnr == source.orderCustomer.kunnr) {
            customer = c;
            break;
        }
    if (!customer) {
        // Nobody may order for a customer taken off the user's list: nothing stays open.
        informCustomerGone(m_context, source.orderCustomer);
        m_context.navigator().pop(false);
        return;
    }
    m_context.cart().setCartOrders({});
    m_context.cart().setDraft(std::nullopt);
    // A repeat always goes through a normal order, with the source handed to the header screen.
    customerPicked(Kind::Normal, *customer, source);
}

void ChooseOrderTypeViewController::continueResume()
{
    // The flag is cleared first, so the resume is tried only once, even when the method returns
    // early below.
    m_resuming = false;
    context::OrderCartStore &cart = m_context.cart();
    const QList<model::Order> orders = cart.cartOrders();
    const std::optional<model::Order> draft = cart.draft();
    if ((orders.isEmpty() && !draft) || m_context.navigator().top() != this)
        return;
    // A normal order's cart is the one order of its items screen: it goes back there.
    const bool normal = draft && (orders.isEmpty() || orders.first().contract2.vbeln.isEmpty());
    // For a normal cart the customer comes from the draft; otherwise it comes from the first cart
    // order.
    const model::OrderCustomer &kept = normal ? draft->orderCustomer : orders.first().orderCustomer;
    std::optional<model::OrderCustomer> customer;
    for (const model::OrderCustomer &c : *m_context.customers().customerList())
        if (c.kunnr == kept.kunnr) {
            customer = c;
            break;
        }
    if (!customer) {
        // Nobody may order for a customer taken off the user's list.
        m_context.alerts().inform(localized("無法繼續未送出的訂單"),
                                  localized("客戶 %1 已不在您的客戶清單中，購物車已清空。")
                                      .arg(kept.name1.isEmpty() ? kept.kunnr : kept.name1));
        cart.setCartOrders({});
        cart.setDraft(std::nullopt);
        return;
    }
    if (!normal) {
        // The contract way keeps the cart as it is and only reopens that customer's contract
        // screens.
        customerPicked(Kind::Contract, *customer);
        return;
    }
    customerPicked(Kind::Normal, *customer);
    // customerPicked has just pushed the header screen, so it should be on top. If it is not, the
    // draft is not restored.
    auto *header = qobject_cast<OrderHeaderViewController *>(m_context.navigator().top());
    if (!header)
        return;
    header->restoreOrder(*draft);
    // The items screen is pushed over the restored header and is given that header.
    m_context.navigator().push(std::make_unique<OrderItemsViewController>(m_context, header));
}

void ChooseOrderTypeViewController::loadCustomers()
{
    context::loadCustomersFor(*this, m_context, [this](const auto &list) {
        // An empty or missing list leaves the pick rows as they were.
        if (list && !list->isEmpty())
            m_filterCustomerListArray.showAll(m_context.customers().customerIndex());
        m_searching = false;
        updateRecentRows();
        m_pick.reset();
        m_busy.dismiss();
        // A resume continues even on an empty list; the customer lookup then fails and the cart is
        // emptied. A repeat waits for a list that is not empty.
        if (m_resuming && list)
            continueResume();
        if (m_repeat && list && !list->isEmpty())
            continueRepeat();
    });
}

void ChooseOrderTypeViewController::normalOrderAction()
{
    qCDebug(lcOrderFlow) << "normalOrderAction";
    presentCustomerPick(Kind::Normal);
}

void ChooseOrderTypeViewController::contractOrderAction()
{
    qCDebug(lcOrderFlow) << "contractOrderAction";
    presentCustomerPick(Kind::Contract);
}

void ChooseOrderTypeViewController::presentCustomerPick(Kind kind)
{
    // The pick always opens unsearched, with recent rows recomputed from the current list.
    m_searching = false;
    updateRecentRows();
    m_pick.present(
        this, m_context.navigator(), localized("選擇客戶"), localized("輸入客戶名稱 or 客戶編號"),
        ListPick<model::OrderCustomer>::Reload::Shown, [this](int row) { return customerAt(row); },
        [this, kind](const model::OrderCustomer &customer) { customerPicked(kind, customer); });
}

void ChooseOrderTypeViewController::updateRecentRows()
{
    m_recentRows.clear();
    const auto &list = m_context.customers().customerList();
    if (!list)
        return;
    // A customer taken off the user's list is not offered again.
    for (const QString &kunnr : m_context.recentCustomers())
        for (const model::OrderCustomer &c : *list)
            if (c.kunnr == kunnr) {
                m_recentRows.append(c);
                break;
            }
}

int ChooseOrderTypeViewController::recentRowsShown() const
{
    // While a search is active the recent rows are hidden, so every row is a search result.
    return m_searching ? 0 : int(m_recentRows.size());
}

std::optional<model::OrderCustomer> ChooseOrderTypeViewController::customerAt(int row) const
{
    // Example: with 3 recent rows and no search, row 1 is recent row 1 and row 4 is filtered row
    // 1. While searching, row 4 is filtered row 4. Rows out of range give nullopt.
    const int recent = recentRowsShown();
    if (row >= 0 && row < recent)
        return m_recentRows.at(row);
    row -= recent;
    if (row < 0 || row >= m_filterCustomerListArray.size())
        return std::nullopt;
    return m_filterCustomerListArray.at(row);
}

void ChooseOrderTypeViewController::customerPicked(Kind kind, const model::OrderCustomer &customer,
                                                   const std::optional<model::Order> &repeat)
{
    // A new customer starts without credit until its query answers, and with an empty cart value.
    m_context.cart().setCreditValue(0);
    m_context.cart().setNowOrderValue(0);

    if (kind == Kind::Normal) {
        auto header = std::make_unique<OrderHeaderViewController>(m_context);
        header->setCustomer(customer);
        if (repeat)
            header->repeatOrder(*repeat);
        m_context.navigator().push(std::move(header));
        return;
    }
    qCDebug(lcOrderFlow) << "sentData:" << customer.kunnr << customer.name1;
    ContractOrderScreens screens = makeContractOrderScreens(m_context, customer);
    // When no main screen was made, nothing is pushed, and the credit and order values stay reset.
    if (!screens.main)
        return;
    platform::ViewController *main = screens.main.get();
    m_context.navigator().push(std::move(screens.main));
    if (screens.cartPanel)
        m_context.navigator().setRightPanel(main, std::move(screens.cartPanel), screens.cartWidth);
}

int ChooseOrderTypeViewController::numberOfRows() const
{
    return recentRowsShown() + int(m_filterCustomerListArray.size());
}

context::SelectDataViewDelegate::RowTitles ChooseOrderTypeViewController::rowTitles(int row) const
{
    const int recent = recentRowsShown();
    if (row >= 0 && row < recent) {
        const model::OrderCustomer &c = m_recentRows.at(row);
        return {c.name1, localized("客戶編號:") + c.kunnr};
    }
    // Rows past the recent ones are offset into the filtered list.
    return m_filterCustomerListArray.titles(row - recent);
}

QString ChooseOrderTypeViewController::sectionTitle(int row) const
{
    return row >= 0 && row < recentRowsShown() ? localized("最近的客戶") : QString();
}

void ChooseOrderTypeViewController::filterRows(context::SelectDataViewController &searchField,
                                               const QString &text)
{
    // A search looks through the whole list; the recent customers stand above it only
    // while nothing is searched.
    const bool searching = !text.isEmpty();
    const bool changed = searching != m_searching;
    m_searching = searching;
    // The pick reloads when the filter reports a change, or when the search mode flips, since
    // flipping adds or removes the recent rows above the list.
    if (m_filterCustomerListArray.filter(m_context.customers(), searchField, text) || changed)
        m_pick.reloadData();
}

void ChooseOrderTypeViewController::resetRows()
{
    m_searching = false;
    updateRecentRows();
    // The full list is shown again only when an index is held; otherwise the filtered rows stay as
    // they were.
    if (const auto &index = m_context.customers().customerIndex())
        m_filterCustomerListArray.showAll(index);
    m_pick.reloadData();
}

void ChooseOrderTypeViewController::reloadRows()
{
    // A reload asked for from the pick reads the list again, with the busy indicator up until the
    // callback.
    m_busy.show(localized("讀取客戶資料中…"));
    loadCustomers();
}

} // namespace kova::order
