/*
 * Order confirmation screen. On load it takes its lines from the cart: the lines kept as sending
 * in Settle mode, or else the cart's confirm lines. In Settle mode it sends them again at once.
 * `send` records the submission when the gateway's guard admits it and calls createOrder.
 * `handleReply` applies each line's answer, rebuilds the cart from what was not placed, and picks
 * the button row. `m_buttons` both feeds `buttons()` to the view and limits which actions
 * `buttonAction` accepts. `m_leaving` lets only one of the leaving actions run. Placed normal
 * orders are remembered in `m_placedFrom`, which makes their rows repeatable.
 */
#include "OrderConfirmViewController.h"

#include "OrderScreens.h"
#include "context/AppContext.h"
#include "gateway/ApiStatus.h"
#include "gateway/OrderApi.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Progress.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace kova::order {

namespace {
// Row backgrounds and the order-query title, as red/green/blue fractions of the design.

OrderConfirmViewController::LineStatus lineStatus(model::SapOrderStatus status)
{
    using Status = OrderConfirmViewController::LineStatus;
    // success maps to Placed and fail to Refused; waitToOrder, and any value the switch does not
    // list, give Waiting.
    switch (status) {
    case model::SapOrderStatus::success:
        return Status::Placed;
    case model::SapOrderStatus::fail:
        return Status::Refused;
    case model::SapOrderStatus::waitToOrder:
        break;
    }
    return Status::Waiting;
}
} // namespace

OrderConfirmViewController::OrderConfirmViewController(context::AppContext &context, Mode mode,
                                                       QObject *parent)
    : ViewController(parent), m_context(context), m_lists(*this, context), m_mode(mode),
      m_busy(context.progress())
{
}

void OrderConfirmViewController::loaded()
{
    // In Settle mode the lines come from the cart's sending lines, which an earlier run left
    // without an answer.
    const bool settling = m_mode == Mode::Settle;
    m_tableArray = settling ? m_context.cart().sendingLines() : m_context.cart().cartConfirmLines();
    m_amountText = m_context.cart().formattedCartConfirmAmount();
    setTitle(localized("確認下單"));
    // All display state is set here, whenever the screen loads.
    m_sendMailButtonViewShown = false;
    m_sendMailTitle = localized("發送通知");
    m_buttons = {Button::Confirm};
    m_orderQueryStressed = false;
    reloadLines();
    emit stateChanged();
    // The lines were sent with these ids before; asking again places only those SAP
    // never saw and answers the others with what it did.
    if (settling)
        send(m_tableArray);
}

bool OrderConfirmViewController::sendMailShown() const
{
    // The notice button needs both a successful line with notice-group members and a send screen
    // that `hasSendMailScreen` reports.
    return m_sendMailButtonViewShown && hasSendMailScreen();
}

void OrderConfirmViewController::reloadLines()
{
    QList<platform::Row<LineRole>> rows;
    for (const model::OrderConfirm &line : std::as_const(m_tableArray)) {
        const bool success = line.orderStatus == model::SapOrderStatus::success;
        const bool fail = line.orderStatus == model::SapOrderStatus::fail;
        // In Settle mode a waiting line reads as checking while Confirm is still in the row. This
        // covers the automatic send and also a failed reply, which keeps Confirm.
        const bool checking = m_mode == Mode::Settle &&
                              line.orderStatus == model::SapOrderStatus::waitToOrder &&
                              m_buttons.contains(Button::Confirm);
        // The status text is translated when the row is built, in the "SapOrderStatus" context.
        const QString statusText = model::sapOrderStatusText(line.orderStatus);
        // The message is the SAP order number for a placed line, the SAP error for a refused one,
        // and empty otherwise. A line is repeatable only when it was placed and its source order
        // is known.
        rows.append({
            {LineRole::Name, line.matnrName},
            {LineRole::OrderNumberText, QStringLiteral(" × ") + line.kwmeng},
            {LineRole::PriceText, localized("單價:") + line.kbetr},
            {LineRole::Inco1Text, line.inco1bezei},
            {LineRole::AmountText, line.lineValueText()},
            {LineRole::Status,
             checking ? int(LineStatus::Checking) : int(lineStatus(line.orderStatus))},
            {LineRole::StatusText,
             checking
                 ? localized("確認中…")
                 : QCoreApplication::translate("SapOrderStatus", statusText.toUtf8().constData())},
            {LineRole::MessageText, success ? localized("訂單編號：") + line.sapOrderNo
                                    : fail  ? line.sapOrderError
                                            : QString()},
            {LineRole::Repeatable, success && m_placedFrom.contains(line.orderSeq)},
        });
    }
    m_lines.setRows(rows);
}

void OrderConfirmViewController::orderAction()
{
    // One submission per screen: the button leaves the row with the reply, and a
    // tap that slips in while the request runs goes nowhere.
    if (m_submitting || !m_buttons.contains(Button::Confirm))
        return;
    // Settle mode resends the same lines; otherwise the cart's confirm lines are read again, as
    // they are now.
    send(m_mode == Mode::Settle ? m_tableArray : m_context.cart().cartConfirmLines());
}

void OrderConfirmViewController::send(const QList<model::OrderConfirm> &lines)
{
    // Cleared in `handleReply`; until then `orderAction` ignores taps.
    m_submitting = true;
    m_busy.show(localized(m_mode == Mode::Settle ? "確認中…" : "下單中…"));
    // The amount is hidden from the moment of sending.
    m_amountShown = false;
    emit stateChanged();
    gateway::GatewayClient &client = m_context.gateway();
    // Kept as sending before the request can leave, so a run that ends before the
    // answer is read knows what to ask about. A refusal by the guard sends nothing.
    if (client.submissionGuard().admit())
        m_context.cart().beginSubmission(lines, m_context.clock().secondsSinceEpoch());
    gateway::OrderApi(client, m_context.userInfo(), m_context.clock())
        .createOrder(lines, this, [this](const auto &reply) { handleReply(reply); });
}

void OrderConfirmViewController::handleReply(
    const gateway::Reply<std::optional<QList<gateway::LineAnswer>>> &reply)
{
    const gateway::ApiStatus &status = reply.status;
    m_submitting = false;
    // "Held" means the gateway answered with the order time-limit code.
    const bool held = status.returnCode == QStringView(gateway::codes::orderTimeLimit);
    // A value means per-line answers arrived; otherwise the whole request failed.
    if (reply.value) {
        applyAnswers(*reply.value);
        rebuildCart();
    } else if (m_mode == Mode::Settle) {
        // Still in doubt: the lines stay kept as sending and the user asks again.
        m_busy.dismiss();
        m_context.alerts().inform(held ? localized("請稍後再試") : localized("下單失敗"),
                                  status.message);
        // Confirm stays so the user can ask again, and Close is added. The return skips the button
        // and notice logic below.
        m_buttons = {Button::Confirm, Button::Close};
        reloadLines();
        emit stateChanged();
        return;
    } else {
        // Outside Settle mode a failure gets an OK button, plus an order-query button when the
        // request was held. The code then goes on below with the lines unchanged.
        QList<platform::AlertButton> buttons{
            {localized("確定"), platform::AlertButton::Style::Cancel, {}}};
        if (held) {
            QPointer<OrderConfirmViewController> self(this);
            buttons.append({localized("訂單查詢"), platform::AlertButton::Style::Default,
                            [self](const QString &) {
                                if (self)
                                    self->orderQueryAction();
                            }});
        }
        m_context.alerts().show({localized("下單失敗"), status.message, buttons, {}});
    }

    m_busy.dismiss();
    reloadLines();

    // With no lines at all, `allSuccess` stays true and the row becomes query and close.
    bool anySuccess = false;
    bool allSuccess = true;
    for (const model::OrderConfirm &line : std::as_const(m_tableArray)) {
        const bool success = line.orderStatus == model::SapOrderStatus::success;
        anySuccess = anySuccess || success;
        allSuccess = allSuccess && success;
    }
    // The notice option needs at least one placed line, and it shows only when the notice group
    // list is present and non-empty.
    if (anySuccess)
        m_lists.after({context::ReferenceListKind::NoticeGroup}, [this] {
            const auto &members = m_context.referenceLists().noticeGroupList();
            m_sendMailButtonViewShown = members && !members->isEmpty();
            emit stateChanged();
        });
    if (allSuccess) {
        m_buttons = {Button::OrderQuery, Button::Close};
        m_orderQueryStressed = true;
    } else {
        m_buttons = {Button::OrderQuery, Button::EditOrder};
        m_orderQueryStressed = false;
    }
    emit stateChanged();
}

void OrderConfirmViewController::applyAnswers(const QList<gateway::LineAnswer> &answers)
{
    // Each answer updates the first line with its orderSeq. Answers with no matching line change
    // nothing.
    QStringList orderedFor;
    QList<model::Order> normalOrders;
    for (const gateway::LineAnswer &answer : answers) {
        for (model::OrderConfirm &line : m_tableArray) {
            if (line.orderSeq != answer.orderSeq)
                continue;
            line.orderStatus =
                answer.placed ? model::SapOrderStatus::success : model::SapOrderStatus::fail;
            if (line.orderStatus == model::SapOrderStatus::success) {
                // The cart notes each placed line, and its customer `kunag` is collected.
                m_context.cart().markPlaced(line.orderSeq);
                orderedFor.append(line.kunag);
                // A normal order's header is what the next one for its customer starts from.
                const QList<model::Order> &orders = m_context.cart().cartOrders();
                const auto order = std::find_if(orders.cbegin(), orders.cend(), [&](const auto &o) {
                    return o.orderSeq == line.rootSeq;
                });
                // A line with an empty `vgbel` whose root order is still in the cart counts as a
                // normal order. It is kept for repeating and passed on with the customers.
                if (line.vgbel.isEmpty() && order != orders.cend()) {
                    normalOrders.append(*order);
                    m_placedFrom.insert(line.orderSeq, *order);
                }
            }
            // The order number and the error are copied whatever the outcome.
            line.sapOrderNo = answer.sapOrderNo;
            line.sapOrderError = answer.sapOrderError;
            break;
        }
    }
    // Called even when nothing was placed, with empty lists.
    m_context.noteCustomersOrdered(orderedFor, normalOrders);
}

void OrderConfirmViewController::rebuildCart()
{
    // Orders go back into the cart once per copy that was not placed; an order none of
    // the lines came from (changed after an earlier submission lost its answer) stays.
    const QList<model::Order> &before = m_context.cart().cartOrders();
    // Orders no line refers to are carried over unchanged.
    QList<model::Order> remaining;
    for (const model::Order &order : before)
        if (std::none_of(m_tableArray.cbegin(), m_tableArray.cend(),
                         [&](const model::OrderConfirm &l) { return l.rootSeq == order.orderSeq; }))
            remaining.append(order);
    // For example, an order with 3 copies sent as three lines, one of them placed: the first
    // unplaced line adds a copy with page 1, and the second raises it to 2.
    for (const model::OrderConfirm &line : std::as_const(m_tableArray)) {
        if (line.orderStatus == model::SapOrderStatus::success)
            continue;
        auto kept = std::find_if(remaining.begin(), remaining.end(),
                                 [&](const model::Order &o) { return o.orderSeq == line.rootSeq; });
        if (kept != remaining.end()) {
            ++kept->orderPage;
            continue;
        }
        auto original = std::find_if(before.begin(), before.end(), [&](const model::Order &o) {
            return o.orderSeq == line.rootSeq;
        });
        // A line whose root order has left the cart puts nothing back.
        if (original == before.end())
            continue;
        model::Order copy = *original;
        copy.orderPage = 1;
        remaining.append(copy);
    }
    // The rebuilt orders become the cart, and the submission ends.
    m_context.cart().finishSubmission(remaining);
}

QString OrderConfirmViewController::buttonTitle(Button button)
{
    switch (button) {
    case Button::Confirm:
        return localized("確認下單");
    case Button::OrderQuery:
        return localized("訂單查詢");
    case Button::Close:
        return localized("關閉");
    case Button::EditOrder:
        return localized("修改訂單");
    case Button::Cancel:
        break;
    }
    // Cancel, and any value the switch does not list, get the cancel title.
    return localized("取消");
}

QVariantList OrderConfirmViewController::buttons() const
{
    // Each button becomes a map of its action number and title, in row order, for the view.
    QVariantList row;
    for (const Button button : m_buttons)
        row.append(QVariantMap{{QStringLiteral("action"), int(button)},
                               {QStringLiteral("title"), buttonTitle(button)}});
    return row;
}

void OrderConfirmViewController::buttonAction(Button button)
{
    // Cancel is always accepted; any other button only while it is in the current row.
    if (button != Button::Cancel && !m_buttons.contains(button))
        return;
    switch (button) {
    case Button::Confirm:
        orderAction();
        break;
    case Button::OrderQuery:
        orderQueryAction();
        break;
    case Button::Close:
    case Button::EditOrder:
    case Button::Cancel:
        closeAction(button);
        break;
    }
}

void OrderConfirmViewController::orderQueryAction()
{
    if (m_leaving)
        return;
    m_leaving = true;
    // The closure is copied because it runs after the dismissal, from the navigator's completion.
    OrderQueryClosure closure = m_orderQueryClosure;
    m_context.navigator().dismiss([closure] {
        if (closure)
            closure();
    });
}

void OrderConfirmViewController::closeAction(Button sender)
{
    if (m_leaving)
        return;
    m_leaving = true;
    Closed closed;
    // Only refused lines count as unsuccessful; waiting lines do not.
    for (const model::OrderConfirm &line : std::as_const(m_tableArray))
        closed.hasUnsuccessfulLines =
            closed.hasUnsuccessfulLines || line.orderStatus == model::SapOrderStatus::fail;
    closed.editOrderPressed = sender == Button::EditOrder;
    closed.closePressed = sender == Button::Close;
    SuccessClosure closure = m_successClosure;
    m_context.navigator().dismiss();
    // Unlike the order query, the closure is called right after `dismiss` is asked for, not from
    // its completion.
    if (closure)
        closure(closed);
}

bool OrderConfirmViewController::repeatable(int row) const
{
    // The row must be in range, placed, and have a remembered source order.
    return row >= 0 && row < m_tableArray.size() &&
           m_tableArray.at(row).orderStatus == model::SapOrderStatus::success &&
           m_placedFrom.contains(m_tableArray.at(row).orderSeq);
}

void OrderConfirmViewController::repeatAction(int row)
{
    if (m_leaving || !repeatable(row))
        return;
    m_leaving = true;
    // The source order and a pointer to the context are captured, so the completion reads no
    // member of this screen.
    const model::Order source = m_placedFrom.value(m_tableArray.at(row).orderSeq);
    context::AppContext *ctx = &m_context;
    // The road this screen was opened from gives way to the new one.
    m_context.navigator().dismiss([ctx, source] { repeatOrder(*ctx, source); });
}

void OrderConfirmViewController::sentMailAction()
{
    // The action runs only while the button is shown and no notice has been sent yet.
    if (!sendMailShown() || !m_sendMailEnabled)
        return;
    QPointer<OrderConfirmViewController> self(this);
    auto mail = makeSendMailScreen(m_context, m_tableArray, [self] {
        if (!self)
            return;
        // After a send, the title changes and the button is disabled, so a notice goes out at most
        // once per screen.
        self->m_sendMailTitle = localized("已成功發送通知");
        self->m_sendMailEnabled = false;
        emit self->stateChanged();
    });
    // `makeSendMailScreen` may return nothing, and then no screen is pushed.
    if (mail)
        m_context.navigator().push(std::move(mail));
}

} // namespace kova::order
