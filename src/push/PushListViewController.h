#pragma once

#include "model/UserPushHistory.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>

namespace kova::context {
class AppContext;
}

namespace kova::push {

// Third tab: the user's past notices, newest first, refreshed by a pull down and
// paged by a pull up.
class PushListViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("PushListView.qml")
    Q_PROPERTY(QAbstractItemModel *notices READ notices CONSTANT)
    Q_PROPERTY(bool headerRefreshing READ headerRefreshing NOTIFY refreshStateChanged)
    // "上滑繼續載入", "正在更新中" or "已無資料".
    Q_PROPERTY(QString footerText READ footerText NOTIFY refreshStateChanged)

public:
    // The roles of the rows of `notices`.
    enum class NoticeRole { Time, Title };
    Q_ENUM(NoticeRole)

    enum class FooterState { Idle, Refreshing, NoMoreData };

    explicit PushListViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    const QList<model::UserPushHistory> &noticeRecords() const { return m_noticeRecords; }
    QAbstractItemModel *notices() { return &m_notices; }
    bool headerRefreshing() const { return m_headerRefreshing; }
    FooterState footerState() const { return m_footerState; }
    QString footerText() const;

    // Pull down: empty the list and fetch the newest notices.
    Q_INVOKABLE void headerRefresh();
    // Pull up: the notices after the last one shown; nothing while the list is empty
    // (there is no position to send) or a fetch is under way.
    Q_INVOKABLE void footerRefresh();
    // The reader came near the end (a wheel, the keys): the next page, while there is one.
    Q_INVOKABLE void endApproached();
    // A notice arrived: the newest page, whose notices not shown yet go on top; the
    // pages the reader has loaded stay.
    void noticeArrived();

signals:
    void refreshStateChanged();

private:
    void fetch(const QString &lastNewsId);
    void pageArrived(const QList<model::UserPushHistory> &page);
    void newestArrived(const QList<model::UserPushHistory> &page);
    void setRefreshState(bool header, FooterState footer);

    context::AppContext &m_context;
    QList<model::UserPushHistory> m_noticeRecords;
    platform::Rows<NoticeRole> m_notices;
    bool m_headerRefreshing = false;
    FooterState m_footerState = FooterState::NoMoreData;
    // Moves on at every pull down: a page asked for before it belongs to the list
    // that was emptied and is dropped.
    quint64 m_generation = 0;
    bool m_fetching = false;
};

} // namespace kova::push
