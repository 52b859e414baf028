#pragma once

#include "BoardViewController.h"
#include "gateway/BoardApi.h"

#include <optional>

namespace kova::board {

// A board's messages, newest first as the server pages them: a pull down starts over,
// reaching the end loads the next page, the author may delete a message, a message
// opens its replies, "新增留言" opens the posting screen.
class BoardMessageListViewController : public kova::board::BoardViewController
{
    Q_OBJECT
    KOVA_SCREEN("BoardMessageListView.qml")
    // "上滑載入更多", "載入中…" or "沒有更多留言".
    Q_PROPERTY(QString footerText READ footerText NOTIFY refreshStateChanged)
    Q_PROPERTY(bool footerRefreshing READ footerRefreshing NOTIFY refreshStateChanged)
    Q_PROPERTY(bool noMoreData READ noMoreData NOTIFY refreshStateChanged)

public:
    enum class FooterState { Idle, Refreshing, NoMoreData };

    explicit BoardMessageListViewController(context::AppContext &context,
                                            QObject *parent = nullptr);

    void loaded() override;

    void setBoardId(const std::optional<QString> &boardId) { m_boardId = boardId; }
    std::optional<QString> boardId() const { return m_boardId; }
    FooterState footerState() const { return m_footerState; }
    bool footerRefreshing() const { return m_footerState == FooterState::Refreshing; }
    bool noMoreData() const { return m_footerState == FooterState::NoMoreData; }
    QString footerText() const;

    // Pull down: empty the list and load the first page.
    Q_INVOKABLE void headerRefresh();
    // End reached: the page after the last message; nothing while a page is coming or
    // when there is no more.
    Q_INVOKABLE void footerRefresh();
    // The author's menu of a row: "刪除留言".
    Q_INVOKABLE void menuAction(int row);
    // A tap on a message opens its replies to read; its reply button, to answer.
    Q_INVOKABLE void selectMessage(int row);
    Q_INVOKABLE void replyAction(int row);
    // "新增留言".
    Q_INVOKABLE void addMessageAction();

private:
    void fetch(const QString &startRow);
    void pageArrived(const gateway::ListPage &page);
    void openReplies(int row, bool replyMode);
    void setFooterState(FooterState state);

    std::optional<QString> m_boardId;
    FooterState m_footerState = FooterState::Idle;
    quint64 m_generation = 0;
    bool m_fetching = false;
};

} // namespace kova::board
