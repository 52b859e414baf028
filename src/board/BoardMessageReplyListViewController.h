#pragma once

#include "BoardViewController.h"
#include "gateway/ApiStatus.h"

namespace kova::board {

// One message with all its replies; the compose area below adds a reply with an
// optional photo. The user's own replies carry a menu to delete them.
class BoardMessageReplyListViewController : public kova::board::BoardViewController
{
    Q_OBJECT
    KOVA_SCREEN("BoardMessageReplyListView.qml")
    Q_PROPERTY(bool replyMode READ replyMode CONSTANT)

public:
    explicit BoardMessageReplyListViewController(context::AppContext &context,
                                                 QObject *parent = nullptr);

    void loaded() override;
    void didAppear() override;

    // Set by the message list before the screen is shown.
    void setMessage(const QJsonObject &message, bool replyMode);
    bool replyMode() const { return m_replyMode; }
    // The message, the first row; its replies are the rows after it.
    QJsonObject message() const { return m_rows.message(0); }

    Q_INVOKABLE void headerRefresh();
    // The message's reply button: the text input takes the keyboard.
    Q_INVOKABLE void replyAction();
    Q_INVOKABLE void sendAction();
    // The menu of a row: only the user's own replies (rows after the message) have one.
    Q_INVOKABLE void menuAction(int row);

signals:
    // The user's new reply has loaded: the view shows the end of the list.
    void scrollToEndRequested();

private:
    void show(const QJsonObject &message, const QJsonArray &replies);

    bool m_replyMode = false;
    quint64 m_generation = 0;
    bool m_showEndAfterLoad = false;
};

} // namespace kova::board
