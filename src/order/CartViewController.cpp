/*
 * Runs the cart side panel. It mirrors the cart store into m_tableArray and a row model, and
 * writes the cart total back to the store. It handles deletion with a timed undo, editing through
 * a modal editor, and submission through a delayed confirmation screen. Edits, deletions and undos
 * are written to the store with setCartOrders, and the list is then rebuilt when the store's
 * cartChanged reaches this screen. m_changingCart marks the changes made by this screen's own
 * deletion or undo, so that only changes made elsewhere cancel a pending undo.
 */
#include "CartViewController.h"

#include "EditOrderViewController.h"
#include "OrderConfirmViewController.h"
#include "context/AppContext.h"
#include "model/Numbers.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"

#include <QTimer>

namespace kova::order {

namespace {
// The panel slides away before the confirmation comes up.
constexpr int confirmationDelayMs = 500;
} // namespace

// For example 3 fills %1 with 3, while zero or a negative count gives the bare title.
QString cartButtonTitle(int orders)
{
    return orders > 0 ? localized("購物車(%1)").arg(orders) : localized("購物車");
}

CartViewController::CartViewController(context::AppContext &context,
                                       const model::OrderCustomer &customer, QObject *parent)
    : ViewController(parent), m_context(context), m_customer(customer)
{
    setTitle(localized("購物車"));
    // Whatever changes the cart (the entry dialog, a submission) shows here at once, and
    // the credit check of the next change starts from the cart as it now is.
    connect(&m_context.cart(), &context::OrderCartStore::cartChanged, this,
            &CartViewController::cartChanged);
    // A single-shot timer makes one undo window per deletion; starting it again for a later
    // deletion restarts the full five seconds.
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(undoWindowMs);
    connect(&m_undoTimer, &QTimer::timeout, this, &CartViewController::dropUndo);
    // Filled at once, so the list and total are right before the panel first opens.
    takeCartOrders();
}

void CartViewController::cartChanged()
{
    // A change made elsewhere (an entry added, a submission) leaves no place to put a
    // deleted order back into.
    if (!m_changingCart)
        dropUndo();
    takeCartOrders();
}

QString CartViewController::undoText() const
{
    return m_deleted ? localized("已刪除 %1").arg(m_deleted->order.orderItem.maktx) : QString();
}

void CartViewController::dropUndo()
{
    m_undoTimer.stop();
    if (!m_deleted)
        return;
    m_deleted.reset();
    emit undoChanged();
}

QString CartViewController::allAmountText() const
{
    const QString text = model::currencyText(m_context.cart().nowOrderValue());
    // An empty text from currencyText is shown as "0.0" rather than a blank.
    return text.isEmpty() ? QStringLiteral("0.0") : text;
}

void CartViewController::takeCartOrders()
{
    m_tableArray = m_context.cart().cartOrders();
    recomputeTotal();
}

void CartViewController::recomputeTotal()
{
    // The total is stored before the rows are built, because the credit check starts from the
    // store's value.
    m_context.cart().setNowOrderValue(context::OrderCartStore::ordersValue(m_tableArray));
    QList<platform::Row<RowRole>> rows;
    for (const model::Order &order : std::as_const(m_tableArray)) {
        const model::OrderItem &item = order.orderItem;
        // PageText appears only for two or more copies: orderPage 3 shows " × 3", and 1 shows
        // nothing.
        rows.append(
            {{RowRole::OrderSeq, order.orderSeq},
             {RowRole::Name, item.maktx},
             {RowRole::PriceText, localized("單價:") + model::floatText(item.price)},
             {RowRole::OrderNumberText, QStringLiteral(" × ") + model::floatText(item.orderNumber)},
             {RowRole::AllPriceText, model::floatText(order.copyValue())},
             {RowRole::Inco1Text, item.inco1Bezei},
             {RowRole::PageText, order.orderPage >= 2
                                     ? QStringLiteral(" × ") + QString::number(order.orderPage)
                                     : QString()}});
    }
    // setRows replaces every row; tableChanged also refreshes allAmountText.
    m_rows.setRows(rows);
    emit tableChanged();
}

void CartViewController::deleteOrder(int section)
{
    if (section < 0 || section >= m_tableArray.size())
        return;
    const QString seq = m_tableArray.at(section).orderSeq;
    // The order is removed from a fresh copy of the store's list, so the index saved for undo is
    // the store's own position.
    QList<model::Order> orders = m_context.cart().cartOrders();
    // The list mirrors the store; the order is found by its identity all the same.
    const auto it = std::find_if(orders.begin(), orders.end(),
                                 [&seq](const model::Order &o) { return o.orderSeq == seq; });
    if (it != orders.end()) {
        const qsizetype at = it - orders.begin();
        // The order and its index are captured before erase, which invalidates the iterator.
        Deleted deleted{*it, at};
        orders.erase(it);
        // Kept on the device before the list shows it gone: the store's change
        // notice redraws the list.
        m_changingCart = true;
        m_context.cart().setCartOrders(orders);
        m_changingCart = false;
        // This replaces any earlier deletion, which then can no longer come back.
        m_deleted = std::move(deleted);
        m_undoTimer.start();
        emit undoChanged();
        return;
    }
    // Reached only when the row is no longer in the store. The stale row is dropped here alone,
    // and no undo is offered.
    m_tableArray.removeAt(section);
    recomputeTotal();
}

void CartViewController::undoDelete()
{
    if (!m_deleted)
        return;
    QList<model::Order> orders = m_context.cart().cartOrders();
    // std::min clamps the saved index: index 4 into a cart of 2 orders puts the order at the end.
    orders.insert(std::min(m_deleted->at, orders.size()), m_deleted->order);
    // Dropped before the store changes, so the undo bar hides even though the change is marked as
    // this screen's own.
    dropUndo();
    m_changingCart = true;
    m_context.cart().setCartOrders(orders);
    m_changingCart = false;
}

void CartViewController::selectOrder(int section)
{
    if (section < 0 || section >= m_tableArray.size())
        return;
    auto edit = std::make_unique<EditOrderViewController>(
        m_context, EditOrderViewController::DisplayType::edit);
    edit->setDelegate(this);
    edit->setOrder(m_tableArray.at(section));
    // The cart comes back beside the screen once the editing is over, saved or not.
    QPointer<CartViewController> self(this);
    edit->setFinished([self] {
        if (self)
            self->m_context.navigator().openRightPanel();
    });
    m_context.navigator().present(std::move(edit), platform::Navigator::Presentation::Modal);
}

void CartViewController::didFinishEditOrder(const QString &orderSeq, const model::Order &order)
{
    // The order is looked up by orderSeq. If it has left the cart in the meantime, the edit is
    // discarded silently.
    QList<model::Order> orders = m_context.cart().cartOrders();
    const auto it = std::find_if(orders.begin(), orders.end(), [&orderSeq](const model::Order &o) {
        return o.orderSeq == orderSeq;
    });
    if (it == orders.end())
        return;
    *it = order;
    m_context.cart().setCartOrders(orders); // rebuilds the lines and comes back here
}

void CartViewController::orderDone()
{
    if (m_tableArray.isEmpty()) {
        m_context.alerts().inform(localized("沒有物料"), QString());
        return;
    }
    // Blocks a second tap during the delay, which would otherwise present two confirmation
    // screens.
    if (m_presenting)
        return;
    m_presenting = true;
    m_context.navigator().closeRightPanel();
    QPointer<CartViewController> self(this);
    QTimer::singleShot(confirmationDelayMs, this, [self] {
        if (self)
            self->presentConfirmation();
    });
}

void CartViewController::presentConfirmation()
{
    // Cleared as soon as the screen is built, so a later submission can present again.
    m_presenting = false;
    auto confirm = std::make_unique<OrderConfirmViewController>(m_context);
    QPointer<CartViewController> self(this);
    confirm->setSuccessClosure([self](const OrderConfirmViewController::Closed &closed) {
        if (!self)
            return;
        // The list is reread only when some lines were not placed.
        if (closed.hasUnsuccessfulLines)
            self->takeCartOrders();
        // Placed lines have used up credit on SAP's side.
        self->refreshCredit();
        if (closed.editOrderPressed)
            self->m_context.navigator().openRightPanel();
        else if (closed.closePressed)
            self->leaveFlow();
    });
    // Captures the context rather than this, so the history route still opens after this panel is
    // gone; the context must outlive the confirmation screen.
    context::AppContext &ctx = m_context;
    confirm->setOrderQueryClosure([&ctx] { ctx.routes().openOrderHistory(); });
    m_context.navigator().present(std::move(confirm), platform::Navigator::Presentation::Modal);
}

void CartViewController::refreshCredit()
{
    m_context.customers().queryCustomerCredit(m_customer, m_context.cart(), this, {});
}

void CartViewController::leaveFlow()
{
    // Back to the screen the contract list was opened from.
    const QList<platform::ViewController *> stack = m_context.navigator().visibleStack();
    // The host is this panel's parent as found on the visible stack, and the pop goes to the
    // screen just below it. A parent missing from the stack (-1) or at its bottom (0) pops
    // nothing.
    const qsizetype host = stack.indexOf(qobject_cast<platform::ViewController *>(parent()));
    if (host > 0)
        m_context.navigator().popTo(stack.at(host - 1), false);
}

void CartViewController::closeAction()
{
    m_context.navigator().closeRightPanel();
}

void CartViewController::rightWillOpen()
{
    m_rowsStale = true;
}

void CartViewController::rightDidOpen()
{
    // The rows are marked stale on will-open and after a close, so each opening rereads the cart
    // once. A will-close in between clears the mark, and the reread is skipped.
    if (!m_rowsStale)
        return;
    takeCartOrders();
    m_rowsStale = false;
}

void CartViewController::rightWillClose()
{
    m_rowsStale = false;
}

void CartViewController::rightDidClose()
{
    m_rowsStale = true;
}

} // namespace kova::order
