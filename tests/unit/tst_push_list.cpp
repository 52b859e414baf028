// The push history tab: pull-down refresh and paging by the last notice's id.
#include "TestPlatform.h"
#include "context/AppContext.h"
#include "context/PushReceiver.h"
#include "platform/RowsModel.h"
#include "push/PushListViewController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QTest>

using namespace kova;
using namespace kova::test;
using Footer = push::PushListViewController::FooterState;

namespace {
// Notices with ids from `first` down, as the gateway pages them (newest first).
QJsonObject page(int first, int count)
{
    QJsonArray list;
    // Ids run from first down to first − count + 1, e.g. page(24, 10) gives 24 to 15; a count of 0
    // gives an empty list.
    for (int id = first; id > first - count; --id)
        list.append(QJsonObject{{"newsId", QString::number(id)},
                                {"title", QString("通知 %1").arg(id)},
                                {"startDate", "2026/12/01 08:00"}});
    // A successful reply carries returnCode "00".
    return {{"returnCode", "00"}, {"returnMsg", "OK"}, {"pushList", list}};
}

QStringList titles(push::PushListViewController &screen)
{
    QStringList out;
    // Reads each row's title from the screen's model, in shown order.
    for (const auto &row : static_cast<platform::RowsModel *>(screen.notices())->rows())
        out << row.value("title").toString();
    return out;
}
} // namespace

class TestPushList : public QObject
{
    Q_OBJECT

    struct Screen
    {
        TestApp app;
        // Points at the screen that the navigator owns once setRoot has taken it.
        push::PushListViewController *list = nullptr;
        Screen()
        {
            // The user id is stored before the screen is built, since building it sends the first
            // request with that id.
            app.secureStore.entries.insert("userId", "E10001");
            // Setting the screen as root starts its first load at once.
            app.navigator.setRoot(std::make_unique<push::PushListViewController>(*app.context));
            list = qobject_cast<push::PushListViewController *>(app.navigator.top());
        }
        QString lastNewsIdSent() const
        {
            // The form fields of the latest request; lastNewsId is the second, after userId.
            const auto fields = app.transport.sent.back().formFields();
            // QList::value gives an empty pair when the request has fewer than two fields.
            return fields.value(1).second;
        }
    };

private slots:
    void loadRefreshesAtOnce();
    void pagesByLastNewsId();
    void unusablePageEndsPaging_data();
    void unusablePageEndsPaging();
    void pullDownStartsOver();
    void pageOfEmptiedListIsDropped();
    void pullUpOnEmptyListAsksNothing();
    void nearingTheEndPagesWhileThereIsMore();
    void arrivingNoticeGoesOnTopOfLoadedPages();
    void manyArrivingNoticesStartOver();
};

void TestPushList::loadRefreshesAtOnce()
{
    // Who is asked for follows the home screen's rule (tested there): here the user id.
    Screen s;
    QCOMPARE(s.list->title(), QString("通知"));
    // The header refresh runs before any answer, and the footer shows no more data until a page
    // comes.
    QVERIFY(s.list->headerRefreshing());
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    QCOMPARE(s.list->footerText(), QString("已無資料"));
    // Exactly one request went out when the screen was built.
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    QCOMPARE(s.app.transport.sent[0].request.url,
             QUrl("https://gw.test/kovagw/kovaapi.asmx/userPushHistory"));
    // An empty lastNewsId asks for the newest page.
    QCOMPARE(s.app.transport.sent[0].formFields(),
             (QList<QPair<QString, QString>>{{"userId", "E10001"}, {"lastNewsId", ""}}));
    // No progress indicator: the header refresh is the only sign of loading.
    QVERIFY(!s.app.progress.shows);
}

void TestPushList::pagesByLastNewsId()
{
    Screen s;
    QAbstractItemModelTester tester(s.list->notices(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Ten notices, 24 down to 15.
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    QVERIFY(!s.list->headerRefreshing());
    // A page with notices opens paging in the footer.
    QCOMPARE(s.list->footerState(), Footer::Idle);
    QCOMPARE(s.list->footerText(), QString("上滑繼續載入"));
    QCOMPARE(s.list->noticeRecords().size(), 10);
    // The newest notice is on top.
    QCOMPARE(titles(*s.list).first(), QString("通知 24"));
    const auto first = static_cast<platform::RowsModel *>(s.list->notices())->rows().first();
    // Each row's time is the notice's startDate.
    QCOMPARE(first.value("time").toString(), QString("2026/12/01 08:00"));

    s.list->footerRefresh();
    QCOMPARE(s.list->footerState(), Footer::Refreshing);
    QCOMPARE(s.list->footerText(), QString("正在更新中"));
    // The next page is asked for after the last id loaded, 15.
    QCOMPARE(s.lastNewsIdSent(), QString("15"));
    s.list->footerRefresh(); // pulled again while the page is on its way
    // The second pull sends nothing while a page is unanswered.
    QCOMPARE(s.app.transport.unanswered(), 1);
    // Four notices, 14 down to 11, go below: 10 + 4 = 14.
    s.app.transport.replyJson(page(14, 4));
    drainEvents();
    QCOMPARE(s.list->noticeRecords().size(), 14);
    QCOMPARE(titles(*s.list).last(), QString("通知 11"));

    // After the last notice the server has nothing more: the list stays, paging ends.
    s.list->footerRefresh();
    // A short page of four does not end paging; the next request goes after 11.
    QCOMPARE(s.lastNewsIdSent(), QString("11"));
    // An empty page ends paging and keeps what is loaded.
    s.app.transport.replyJson(page(10, 0));
    drainEvents();
    QCOMPARE(s.list->noticeRecords().size(), 14);
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    // Reaching the end shows no alert.
    QVERIFY(s.app.alerts.shown.isEmpty());
}

void TestPushList::unusablePageEndsPaging_data()
{
    QTest::addColumn<platform::HttpExchange>("reply");
    // A success code without pushList.
    QTest::newRow("no pushList") << ScriptedTransport::json(
        {{"returnCode", "00"}, {"returnMsg", "OK"}});
    // A refusal code that still carries a list: its notices are not added.
    QTest::newRow("refused") << ScriptedTransport::json(
        {{"returnCode", "01"}, {"returnMsg", "x"}, {"pushList", page(9, 2).value("pushList")}});
    // An HTML page with status 502 instead of JSON.
    QTest::newRow("HTML error page")
        << ScriptedTransport::raw("<html><body>502 Bad Gateway</body></html>", 502);
    // No answer from the network at all.
    QTest::newRow("no connection") << ScriptedTransport::failure();
}

void TestPushList::unusablePageEndsPaging()
{
    QFETCH(platform::HttpExchange, reply);
    Screen s;
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    s.list->footerRefresh();
    s.app.transport.reply(reply);
    drainEvents();
    // Each case keeps the ten notices, ends paging, leaves no header refresh running and shows no
    // alert.
    QCOMPARE(s.list->noticeRecords().size(), 10);
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    QVERIFY(!s.list->headerRefreshing());
    QVERIFY(s.app.alerts.shown.isEmpty());
}

void TestPushList::pullDownStartsOver()
{
    Screen s;
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    s.list->footerRefresh();
    s.app.transport.replyJson(page(14, 0));
    drainEvents();
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);

    // Pulling down empties the list at once and asks again from the newest.
    s.list->headerRefresh();
    QVERIFY(s.list->noticeRecords().isEmpty());
    QVERIFY(titles(*s.list).isEmpty());
    QVERIFY(s.list->headerRefreshing());
    // An empty lastNewsId, as on the first load.
    QCOMPARE(s.lastNewsIdSent(), QString());
    s.app.transport.replyJson(page(25, 10)); // a new notice came meanwhile
    drainEvents();
    QCOMPARE(titles(*s.list).first(), QString("通知 25"));
    QCOMPARE(s.list->noticeRecords().size(), 10);
    // The new first page, 25 down to 16, opens paging again.
    QCOMPARE(s.list->footerState(), Footer::Idle);
}

void TestPushList::pageOfEmptiedListIsDropped()
{
    Screen s;
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    s.list->footerRefresh();
    // Index of the page request now waiting.
    const int olderPage = int(s.app.transport.sent.size()) - 1;
    s.list->headerRefresh();
    // The second argument picks which sent request is answered: here the newer, the header
    // refresh's, first.
    s.app.transport.replyJson(page(25, 10), int(s.app.transport.sent.size()) - 1);
    drainEvents();
    // The older page, asked for before the list was emptied, comes last and is dropped.
    s.app.transport.replyJson(page(14, 10), olderPage);
    drainEvents();
    QCOMPARE(s.list->noticeRecords().size(), 10);
    // The list holds only 25 down to 16.
    QCOMPARE(titles(*s.list).last(), QString("通知 16"));
}

void TestPushList::pullUpOnEmptyListAsksNothing()
{
    Screen s;
    // The first page comes back empty.
    s.app.transport.replyJson(page(0, 0));
    drainEvents();
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    s.list->footerRefresh();
    // Pulling up on an empty list at its end sends nothing.
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
}

void TestPushList::nearingTheEndPagesWhileThereIsMore()
{
    Screen s;
    // Nearing the end before the first page arrives sends nothing more.
    s.list->endApproached(); // the first page is still on its way
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    s.list->endApproached();
    // After the page, nearing the end asks for the next after 15.
    QCOMPARE(s.lastNewsIdSent(), QString("15"));
    s.list->endApproached(); // again while it comes
    // Still only one request waiting.
    QCOMPARE(s.app.transport.unanswered(), 1);
    s.app.transport.replyJson(page(14, 0));
    drainEvents();
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    // At the end for good: coming near it again asks nothing.
    s.list->endApproached();
    // Only the first load and one page went out.
    QCOMPARE(s.app.transport.sent.size(), size_t(2));
}

void TestPushList::arrivingNoticeGoesOnTopOfLoadedPages()
{
    Screen s;
    QAbstractItemModelTester tester(s.list->notices(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    s.list->footerRefresh();
    s.app.transport.replyJson(page(14, 4));
    drainEvents();
    QCOMPARE(s.list->noticeRecords().size(), 14);

    // Two notices came: the newest page is asked for, and only they are added, on top.
    s.app.context->pushReceiver().noticeArrived(
        QJsonObject{{"aps", QJsonObject{{"alert", "通知 26"}}}});
    QCOMPARE(s.lastNewsIdSent(), QString());
    // The list is not cleared and no header refresh shows.
    QVERIFY(!s.list->headerRefreshing());
    // Page 26 down to 17 overlaps the list from 24; only 26 and 25 are new, giving 14 + 2 = 16.
    s.app.transport.replyJson(page(26, 10));
    drainEvents();
    const QStringList shown = titles(*s.list);
    QCOMPARE(shown.size(), 16);
    QCOMPARE(shown.mid(0, 3), (QStringList{"通知 26", "通知 25", "通知 24"}));
    // The older pages stay below, still ending at 11.
    QCOMPARE(shown.last(), QString("通知 11"));
    QCOMPARE(s.list->footerState(), Footer::Idle);
    // Paging goes on from the last notice loaded.
    s.list->footerRefresh();
    QCOMPARE(s.lastNewsIdSent(), QString("11"));
}

void TestPushList::manyArrivingNoticesStartOver()
{
    Screen s;
    s.app.transport.replyJson(page(24, 10));
    drainEvents();
    // A notice arrives while 24 down to 15 are loaded.
    s.app.context->pushReceiver().noticeArrived(
        QJsonObject{{"aps", QJsonObject{{"alert", "通知 40"}}}});
    // The newest page shares nothing with the list: a gap would hide notices, so the
    // list starts over from the newest.
    s.app.transport.replyJson(page(40, 10));
    drainEvents();
    // No id from 40 down to 31 is loaded, so the list is emptied and a header refresh starts.
    QVERIFY(s.list->headerRefreshing());
    QVERIFY(s.list->noticeRecords().isEmpty());
    // The header refresh's own page, answered the same way, fills the list again.
    s.app.transport.replyJson(page(40, 10));
    drainEvents();
    QCOMPARE(titles(*s.list).first(), QString("通知 40"));
    QCOMPARE(s.list->noticeRecords().size(), 10);
    // A failed fetch of the newest page leaves the list as it is.
    s.app.context->pushReceiver().noticeArrived(
        QJsonObject{{"aps", QJsonObject{{"alert", "通知 41"}}}});
    // The newest page's request fails.
    s.app.transport.reply(ScriptedTransport::failure());
    drainEvents();
    // The ten notices stay, and no header refresh is started.
    QCOMPARE(s.list->noticeRecords().size(), 10);
    QVERIFY(!s.list->headerRefreshing());
}

// Builds a QCoreApplication, with no GUI, and runs every private slot in declaration order.
QTEST_GUILESS_MAIN(TestPushList)
#include "tst_push_list.moc"
