/*
 * The board tab. Loading sets the title and starts a refresh; headerRefresh empties the list and
 * asks BoardApi for the boards, and the reply replaces the list. setBoardRecords keeps the raw
 * records and the displayed rows in step, so a row index from the view is valid for both.
 * selectRow pushes the message list of the chosen board.
 */
#include "BoardListViewController.h"

#include "BoardMessage.h"
#include "BoardMessageListViewController.h"
#include "context/AppContext.h"
#include "gateway/BoardApi.h"
#include "model/JsonRead.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

namespace kova::board {

BoardListViewController::BoardListViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
}

void BoardListViewController::loaded()
{
    setTitle(localized("留言版"));
    headerRefresh();
}

void BoardListViewController::headerRefresh()
{
    setBoardRecords({});
    setHeaderRefreshing(true);
    // Each refresh takes a new number, and a reply carrying an older one is ignored. For example,
    // after two quick pulls numbered 1 and 2, the answer to pull 1 is dropped.
    const quint64 generation = ++m_generation;
    QPointer<BoardListViewController> self(this);
    gateway::BoardApi(m_context.gateway(), m_context.userInfo())
        .getBoardsList(this, [self, generation](const gateway::Reply<QJsonArray> &reply) {
            if (self->m_generation != generation)
                return;
            // A failure leaves the list empty without a word; pulling again retries.
            self->setBoardRecords(reply.value);
            self->setHeaderRefreshing(false);
        });
}

void BoardListViewController::selectRow(int row)
{
    if (row < 0 || row >= m_boardRecords.size())
        return;
    const QJsonObject board = m_boardRecords.at(row).toObject();
    auto list = std::make_unique<BoardMessageListViewController>(m_context);
    // textOf accepts the id either as a string or as a whole number.
    list->setBoardId(textOf(board, QLatin1StringView("boardID")));
    m_context.navigator().push(std::move(list));
}

void BoardListViewController::setBoardRecords(const QJsonArray &boards)
{
    m_boardRecords = boards;
    QList<platform::Row<BoardRole>> rows;
    rows.reserve(boards.size());
    for (const QJsonValue &board : boards)
        rows.append({{BoardRole::BoardName,
                      model::stringOrEmpty(board.toObject(), QLatin1StringView("boardName"))}});
    m_boards.setRows(rows);
}

void BoardListViewController::setHeaderRefreshing(bool on)
{
    // The signal is emitted only on an actual change.
    if (on == m_headerRefreshing)
        return;
    m_headerRefreshing = on;
    emit headerRefreshingChanged();
}

} // namespace kova::board
