/*
 * Shows one message as row 0 with its replies after it, reloading all of them from the server on
 * each refresh. A generation counter makes only the newest refresh's answer count. Sending runs
 * through the compose area's prepareToSend, then addBoardReplyMsg, then a refresh that scrolls to
 * the end. Deleting a reply runs through askAndDelete and then rebuilds the rows locally without
 * that reply. After each load or delete, the message's replyTotal is set to the number of replies
 * now held.
 */
#include "BoardMessageReplyListViewController.h"

#include "BoardMessage.h"
#include "context/AppContext.h"
#include "gateway/BoardApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"

#include <QPointer>

namespace kova::board {

BoardMessageReplyListViewController::BoardMessageReplyListViewController(
    context::AppContext &context, QObject *parent)
    : BoardViewController(context, parent)
{
}

// show(message, {}) makes the message the only row, so message() reads it back from row 0 when
// loaded() starts the first refresh.
void BoardMessageReplyListViewController::setMessage(const QJsonObject &message, bool replyMode)
{
    m_replyMode = replyMode;
    show(message, {});
}

void BoardMessageReplyListViewController::loaded()
{
    setTitle(localized("回覆"));
    headerRefresh();
}

void BoardMessageReplyListViewController::didAppear()
{
    if (m_replyMode)
        emit m_compose.focusRequested();
}

void BoardMessageReplyListViewController::replyAction()
{
    emit m_compose.focusRequested();
}

void BoardMessageReplyListViewController::headerRefresh()
{
    // The list drops to the message alone while replies load. With no message (an empty object),
    // nothing is fetched.
    const QJsonObject message = this->message();
    show(message, {});
    if (message.isEmpty())
        return;
    setHeaderRefreshing(true);
    // Each refresh takes a new number. An answer carrying an older number is ignored. For example,
    // refresh 1 is answered after refresh 2 has started: it is dropped, and the header stays
    // refreshing until refresh 2's answer arrives.
    const quint64 generation = ++m_generation;
    QPointer<BoardMessageReplyListViewController> self(this);
    gateway::BoardApi(m_context.gateway(), m_context.userInfo())
        .getBoardReplyMsgList(
            textOf(message, key::msgId), this,
            [self, generation](const gateway::Reply<gateway::ListPage> &reply) {
                if (self->m_generation != generation)
                    return;
                const std::optional<QJsonArray> &replies = reply.value.list;
                // A missing list means the load failed. The server's reason is shown, and the rows
                // stay as the message alone.
                if (!replies) {
                    self->m_context.alerts().show(
                        {localized("無法取得資料"), reply.value.why, {okButton()}, std::nullopt});
                } else {
                    // The message shows the count of what is loaded now.
                    QJsonObject m = self->message();
                    // Example: 5 replies loaded sets replyTotal to 5, whatever the value held
                    // before.
                    m.insert(key::replyTotal, int(replies->size()));
                    self->show(m, *replies);
                    // std::exchange reads the flag and clears it, so only the first load after a
                    // successful send scrolls to the end.
                    if (std::exchange(self->m_showEndAfterLoad, false))
                        emit self->scrollToEndRequested();
                }
                self->setHeaderRefreshing(false);
            });
}

void BoardMessageReplyListViewController::show(const QJsonObject &message,
                                               const QJsonArray &replies)
{
    QList<BoardMessagesModel::Row> rows;
    if (!message.isEmpty()) {
        BoardMessagesModel::Row first;
        first.message = message;
        // The message row is drawn without the newest-reply summary that list rows carry.
        first.showsNewestReply = false;
        rows.append(first);
    }
    for (const QJsonValue &r : replies) {
        // messageRow sets showsMenu for the user's own replies; isReply switches the model to
        // reply ids and hides the summary roles.
        BoardMessagesModel::Row row = messageRow(r.toObject());
        row.isReply = true;
        rows.append(row);
    }
    m_rows.setRows(std::move(rows));
}

void BoardMessageReplyListViewController::sendAction()
{
    // The id is taken when send is pressed, so the reply goes to the message shown at that moment.
    const QString msgId = textOf(message(), key::msgId);
    QPointer<BoardMessageReplyListViewController> self(this);
    m_compose.prepareToSend([self, msgId](const QString &content, const QString &photo) {
        if (!self)
            return;
        gateway::BoardApi(self->m_context.gateway(), self->m_context.userInfo())
            .addBoardReplyMsg(msgId, content, photo, self, [self](const gateway::Reply<> &reply) {
                const gateway::ApiStatus &status = reply.status;
                // This hides the indicator that prepareToSend showed, on both failure and success.
                self->m_compose.finishSending();
                // Success needs both a success status and a returned JSON.
                if (!status.isSuccess || !status.returnJson) {
                    self->m_context.alerts().show(
                        {localized("新增失敗"), status.message, {okButton()}, std::nullopt});
                    return;
                }
                // The photo stays chosen for the next reply.
                self->m_compose.setText(QString());
                // This is set before the refresh below, so the load that refresh starts scrolls to
                // the new reply.
                self->m_showEndAfterLoad = true;
                self->m_context.alerts().show(
                    {localized("新增成功"), QString(), {okButton()}, std::nullopt});
                self->headerRefresh();
            });
    });
}

void BoardMessageReplyListViewController::menuAction(int row)
{
    // Row 0 is the message itself, so only the rows after it can be deleted here.
    if (row < 1 || row >= m_rows.count())
        return;
    const QJsonObject reply = m_rows.message(row);
    const QString replyId = replyIdOf(reply);
    // Replies without an id, or written by someone else, get no delete flow.
    if (replyId.isEmpty() || !isOwn(reply))
        return;
    QPointer<BoardMessageReplyListViewController> self(this);
    askAndDelete(
        [self, replyId](const QObject *receiver, gateway::Done<> done) {
            gateway::BoardApi(self->m_context.gateway(), self->m_context.userInfo())
                .deleteBoardReplyMsg(replyId, receiver, std::move(done));
        },
        [self, replyId] {
            // The rows are rebuilt from what is shown now, minus that reply id. Example: 4 replies
            // become 3, and replyTotal becomes 3.
            QJsonArray kept;
            for (int i = 1; i < self->m_rows.count(); ++i)
                if (replyIdOf(self->m_rows.message(i)) != replyId)
                    kept.append(self->m_rows.message(i));
            QJsonObject m = self->message();
            m.insert(key::replyTotal, int(kept.size()));
            self->show(m, kept);
        });
}

} // namespace kova::board
