/*
 * One board's messages, fetched page by page. A header refresh empties the list and asks from row
 * "0", while a footer pull asks from the "row" value of the last message shown. pageArrived
 * appends the page or alerts, then sets the footer state. m_generation drops pages requested
 * before the latest header refresh, and m_fetching keeps footer pulls from overlapping. Rows can
 * be opened to their replies or deleted by their owner, and a new message refreshes the list on
 * success.
 */
#include "BoardMessageListViewController.h"

#include "AddBoardMessageViewController.h"
#include "BoardMessage.h"
#include "BoardMessageReplyListViewController.h"
#include "context/AppContext.h"
#include "gateway/BoardApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

namespace kova::board {

BoardMessageListViewController::BoardMessageListViewController(context::AppContext &context,
                                                               QObject *parent)
    : BoardViewController(context, parent)
{
}

void BoardMessageListViewController::loaded()
{
    setTitle(localized("留言板"));
    headerRefresh();
}

// NoMoreData falls through to the text after the switch.
QString BoardMessageListViewController::footerText() const
{
    switch (m_footerState) {
    case FooterState::Idle:
        return localized("上滑載入更多");
    case FooterState::Refreshing:
        return localized("載入中…");
    case FooterState::NoMoreData:
        break;
    }
    return localized("沒有更多留言");
}

void BoardMessageListViewController::headerRefresh()
{
    // A page asked for before belongs to the list being emptied and is dropped, so
    // that it cannot land among the new first page.
    ++m_generation;
    setMessages({});
    setHeaderRefreshing(true);
    setFooterState(FooterState::Idle);
    fetch(QStringLiteral("0"));
}

void BoardMessageListViewController::footerRefresh()
{
    // Header refreshes skip this check; they start a new fetch anyway and let the generation
    // discard the older one.
    if (m_fetching || m_footerState == FooterState::NoMoreData)
        return;
    setFooterState(FooterState::Refreshing);
    const int count = m_rows.count();
    // The last message's "row" value is passed as text, for example 20 becomes "20"; a message
    // without it gives an empty text.
    fetch(count == 0 ? QStringLiteral("0") : textOf(m_rows.message(count - 1), key::row));
}

void BoardMessageListViewController::fetch(const QString &startRow)
{
    m_fetching = true;
    // The generation is captured at request time and compared when the reply comes back.
    const quint64 generation = m_generation;
    QPointer<BoardMessageListViewController> self(this);
    gateway::BoardApi(m_context.gateway(), m_context.userInfo())
        .getBoardMsgList(m_boardId.value_or(QString()), startRow, this,
                         [self, generation](const gateway::Reply<gateway::ListPage> &reply) {
                             if (self->m_generation != generation)
                                 return;
                             self->pageArrived(reply.value);
                         });
}

void BoardMessageListViewController::pageArrived(const gateway::ListPage &page)
{
    // The flag is cleared first, so a footer pull can follow even after a failed page.
    m_fetching = false;
    const std::optional<QJsonArray> &list = page.list;
    if (!list)
        m_context.alerts().show({localized("無法取得資料"), page.why, {okButton()}, std::nullopt});
    else
        appendMessages(*list);
    setHeaderRefreshing(false);
    // A failure or an empty page sets NoMoreData, which stops footer pulls until a header refresh
    // sets Idle again.
    setFooterState(list && !list->isEmpty() ? FooterState::Idle : FooterState::NoMoreData);
}

void BoardMessageListViewController::menuAction(int row)
{
    if (row < 0 || row >= m_rows.count())
        return;
    const QJsonObject message = m_rows.message(row);
    const QString msgId = textOf(message, key::msgId);
    // Only a message with an id whose isOwn check passes offers deletion.
    if (msgId.isEmpty() || !isOwn(message))
        return;
    QPointer<BoardMessageListViewController> self(this);
    // The first callback sends the delete request with the receiver and completion it is given;
    // the second removes the row.
    askAndDelete(
        [self, msgId](const QObject *receiver, gateway::Done<> done) {
            gateway::BoardApi(self->m_context.gateway(), self->m_context.userInfo())
                .deleteBoardMsg(msgId, receiver, std::move(done));
        },
        [self, msgId] {
            // By its id: the list may have been refreshed meanwhile.
            for (int i = 0; i < self->m_rows.count(); ++i) {
                if (textOf(self->m_rows.message(i), key::msgId) == msgId) {
                    self->removeMessage(i);
                    return;
                }
            }
        });
}

void BoardMessageListViewController::selectMessage(int row)
{
    openReplies(row, false);
}

void BoardMessageListViewController::replyAction(int row)
{
    openReplies(row, true);
}

// replyMode is true when coming from replyAction and false when coming from selectMessage.
void BoardMessageListViewController::openReplies(int row, bool replyMode)
{
    if (row < 0 || row >= m_rows.count())
        return;
    auto replies = std::make_unique<BoardMessageReplyListViewController>(m_context);
    replies->setMessage(m_rows.message(row), replyMode);
    m_context.navigator().push(std::move(replies));
}

void BoardMessageListViewController::addMessageAction()
{
    auto add = std::make_unique<AddBoardMessageViewController>(m_context);
    add->setBoardId(m_boardId);
    QPointer<BoardMessageListViewController> self(this);
    // After a successful post the list is reloaded from the start, provided this screen still
    // exists.
    add->setSuccessBlock([self] {
        if (self)
            self->headerRefresh();
    });
    m_context.navigator().present(std::move(add), platform::Navigator::Presentation::Modal);
}

void BoardMessageListViewController::setFooterState(FooterState state)
{
    // refreshStateChanged is emitted only on an actual change.
    if (state == m_footerState)
        return;
    m_footerState = state;
    emit refreshStateChanged();
}

} // namespace kova::board
