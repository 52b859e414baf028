#pragma once

#include "BoardMessagesModel.h"
#include "ComposeArea.h"
#include "gateway/GatewayClient.h"
#include "platform/Alerts.h"
#include "platform/ProgressHold.h"
#include "platform/ViewController.h"

#include <QJsonArray>

namespace kova::context {
class AppContext;
}

namespace kova::board {

// The generic message screen: the messages loaded so far, kept as the rows of its model,
// and the compose area that the reply screen uses.
class BoardViewController : public kova::platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *messages READ messages CONSTANT)
    Q_PROPERTY(kova::board::ComposeArea *compose READ compose CONSTANT)
    Q_PROPERTY(bool headerRefreshing READ headerRefreshing NOTIFY refreshStateChanged)

public:
    // Between the grid's edges and its cells.
    static constexpr double sectionInset = 8;

    explicit BoardViewController(context::AppContext &context, QObject *parent = nullptr);

    QAbstractItemModel *messages() { return &m_rows; }
    BoardMessagesModel &rowsModel() { return m_rows; }
    ComposeArea *compose() { return &m_compose; }
    bool headerRefreshing() const { return m_headerRefreshing; }

    // The view tells the width it lays its cells out in; the photos' heights follow it.
    Q_INVOKABLE void setLayoutWidth(double width);
    double cellWidth() const { return std::max(0.0, m_layoutWidth - 2 * sectionInset); }

signals:
    void refreshStateChanged();

protected:
    // "確定", closing the alert and then running `action`.
    static platform::AlertButton okButton(std::function<void(const QString &)> action = {});
    // Deletion of a message or reply: the sheet "刪除留言" ("取消", "刪除"), then
    // `operation` under the progress indicator; "已刪除留言" with the server's message,
    // whose "確定" runs `removed`, or "無法刪除" and nothing changes.
    using DeleteOperation = std::function<void(const QObject *receiver, gateway::Done<> done)>;
    void askAndDelete(DeleteOperation operation, std::function<void()> removed);

    // Whether the logged-in user wrote it: "createUser" equals the user id, also when
    // both are absent.
    bool isOwn(const QJsonObject &message) const;
    // Replaces or extends the messages, one row each.
    void setMessages(const QJsonArray &messages);
    void appendMessages(const QJsonArray &page);
    void removeMessage(int row);
    BoardMessagesModel::Row messageRow(const QJsonObject &message) const;
    void setHeaderRefreshing(bool on);

    context::AppContext &m_context;
    BoardMessagesModel m_rows;
    ComposeArea m_compose;
    platform::ProgressHold m_progress;
    bool m_headerRefreshing = false;
    double m_layoutWidth = 390;
};

} // namespace kova::board
