#include "PushListViewController.h"

#include "context/AppContext.h"
#include "context/PushReceiver.h"
#include "gateway/PushApi.h"
#include "platform/Localized.h"

#include <QPointer>

#include <algorithm>

namespace kova::push {

namespace {
platform::Row<PushListViewController::NoticeRole> rowOf(const model::UserPushHistory &notice)
{
    using Role = PushListViewController::NoticeRole;
    return {{Role::Time, notice.startDate}, {Role::Title, notice.title}};
}
} // namespace

PushListViewController::PushListViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
}

void PushListViewController::loaded()
{
    setTitle(localized("通知"));
    headerRefresh();
    // A notice that arrives is already in the history: it goes on top.
    connect(&m_context.pushReceiver(), &context::PushReceiver::noticeReceived, this,
            &PushListViewController::noticeArrived);
}

void PushListViewController::headerRefresh()
{
    ++m_generation;
    m_noticeRecords.clear();
    m_notices.setRows({});
    setRefreshState(true,
                    m_footerState == FooterState::Refreshing ? FooterState::Idle : m_footerState);
    fetch(QString());
}

void PushListViewController::footerRefresh()
{
    if (m_noticeRecords.isEmpty() || m_fetching)
        return;
    setRefreshState(m_headerRefreshing, FooterState::Refreshing);
    fetch(m_noticeRecords.last().newsId);
}

void PushListViewController::endApproached()
{
    if (m_footerState == FooterState::Idle && !m_headerRefreshing)
        footerRefresh();
}

void PushListViewController::noticeArrived()
{
    // A list still on its way from a pull down brings the notice with it.
    if (m_headerRefreshing || m_noticeRecords.isEmpty()) {
        if (!m_headerRefreshing)
            headerRefresh();
        return;
    }
    const quint64 generation = m_generation;
    gateway::PushApi(m_context.gateway(), m_context.userInfo())
        .userPushHistory(QString(), this, [this, generation](const auto &reply) {
            if (m_generation == generation)
                newestArrived(reply.value);
        });
}

void PushListViewController::newestArrived(const QList<model::UserPushHistory> &page)
{
    // The newest page, newest first: what comes before the first notice shown is new.
    const QString shownFirst =
        m_noticeRecords.isEmpty() ? QString() : m_noticeRecords.first().newsId;
    const auto known = std::find_if(page.begin(), page.end(),
                                    [&](const auto &n) { return n.newsId == shownFirst; });
    if (known == page.end()) {
        // More new notices than a page (or a failed fetch): a gap would hide some of
        // them, so the list starts over; an empty page changes nothing.
        if (!page.isEmpty())
            headerRefresh();
        return;
    }
    const QList<model::UserPushHistory> fresh(page.begin(), known);
    if (fresh.isEmpty())
        return;
    QList<platform::Row<NoticeRole>> rows;
    rows.reserve(fresh.size());
    for (const model::UserPushHistory &notice : fresh)
        rows.append(rowOf(notice));
    m_noticeRecords = fresh + m_noticeRecords;
    m_notices.insertRowsAt(0, rows);
}

void PushListViewController::fetch(const QString &lastNewsId)
{
    m_fetching = true;
    const quint64 generation = m_generation;
    gateway::PushApi(m_context.gateway(), m_context.userInfo())
        .userPushHistory(lastNewsId, this, [this, generation](const auto &reply) {
            if (m_generation == generation)
                pageArrived(reply.value);
        });
}

void PushListViewController::pageArrived(const QList<model::UserPushHistory> &page)
{
    // A failed fetch arrives as an empty page: paging ends, nothing is said.
    m_fetching = false;
    QList<platform::Row<NoticeRole>> rows;
    rows.reserve(page.size());
    for (const model::UserPushHistory &notice : page)
        rows.append(rowOf(notice));
    m_noticeRecords.append(page);
    m_notices.appendRows(rows);
    setRefreshState(false, page.isEmpty() ? FooterState::NoMoreData : FooterState::Idle);
}

QString PushListViewController::footerText() const
{
    switch (m_footerState) {
    case FooterState::Idle:
        return localized("上滑繼續載入");
    case FooterState::Refreshing:
        return localized("正在更新中");
    case FooterState::NoMoreData:
        break;
    }
    return localized("已無資料");
}

void PushListViewController::setRefreshState(bool header, FooterState footer)
{
    if (header == m_headerRefreshing && footer == m_footerState)
        return;
    m_headerRefreshing = header;
    m_footerState = footer;
    emit refreshStateChanged();
}

} // namespace kova::push
