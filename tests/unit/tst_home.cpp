/*
 * Tests the home tab, its main-menu grid and the order overview against a TestApp whose clock,
 * secure store, transport, navigator, progress card and alerts the tests set up and inspect. Shell
 * rebuilds the state that login leaves behind: a root screen with the tab bar cross-faded over it
 * and home taken from the navigator's top. Each test then drives a screen through selectRow,
 * selectItem, willAppear or switchTab, or answers recorded requests with replyJson. Where a reply
 * is handled later, drainEvents runs that queued work before anything is checked. Each data-driven
 * slot reads the rows of the _data function that shares its name.
 */
#include "TestPlatform.h"
#include "order/ChooseOrderTypeViewController.h"
#include "platform/RowsModel.h"
#include "shell/HomeViewController.h"
#include "shell/MainMenuViewController.h"
#include "shell/OrderOverviewViewController.h"
#include "shell/TabbarViewController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QTest>

#include <algorithm>

using namespace kova;
using namespace kova::test;

namespace {
// Builds a successful userPushHistory reply with one pushList entry per title, in the given order.
// newsId counts down from 10, so the first entry carries the highest id: {"a","b"} gives "10" then
// "9".
QJsonObject pushPage(const QStringList &titles)
{
    QJsonArray list;
    int id = 10;
    for (const QString &title : titles)
        list.append(QJsonObject{
            {"newsId", QString::number(id--)}, {"title", title}, {"startDate", "2026/12/01"}});
    // The "00" returnCode marks success here; failedFetchKeepsLastNotice sends "99" for a reply
    // that must change nothing.
    return {{"returnCode", "00"}, {"returnMsg", "OK"}, {"pushList", list}};
}
} // namespace

// Every slot builds its own TestApp or Shell, so no state carries from one test to the next.
class TestHome : public QObject
{
    Q_OBJECT

    // The tab bar as login leaves it: presented over a root screen, home on tab 0.
    struct Shell
    {
        TestApp app;
        shell::HomeViewController *home = nullptr;
        explicit Shell(const QTime &time = QTime(10, 0))
        {
            // The clock is set before any screen exists, so screens built afterwards read this
            // time.
            app.clock.set(QDateTime(QDate(2026, 12, 12), time));
            app.navigator.setRoot(std::make_unique<RootScreen>());
            app.navigator.present(std::make_unique<shell::TabbarViewController>(*app.context),
                                  platform::Navigator::Presentation::CrossFade);
            // qobject_cast yields nullptr when the top screen is not a HomeViewController;
            // tabsStartOnHome checks for that before anything else uses home.
            home = qobject_cast<shell::HomeViewController *>(app.navigator.top());
        }
    };

private slots:
    void tabsStartOnHome();
    void greetingFollowsLocalHour_data();
    void greetingFollowsLocalHour();
    void noticeFetchIdentifiesUser_data();
    void noticeFetchIdentifiesUser();
    void newestNoticeFillsCell_data();
    void newestNoticeFillsCell();
    void failedFetchKeepsLastNotice();
    void fetchRepeatsOnEveryAppearance();
    void rowSelection_data();
    void rowSelection();
    void gridMenuLeadsToScreens_data();
    void gridMenuLeadsToScreens();
    void orderOverviewSwitchesCategory();
};

void TestHome::tabsStartOnHome()
{
    Shell s;
    QVERIFY(s.home);
    QCOMPARE(s.home->title(), QString("科瓦"));
    QCOMPARE(s.app.navigator.currentTab(), 0);
    // While the tester lives it checks the rows model for consistency, and any breach fails the
    // current test.
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(s.home->functionRows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The static_cast assumes functionRows is a RowsModel; each row is a map that is read by its
    // "name" key.
    const auto &rows = static_cast<platform::RowsModel *>(s.home->functionRows())->rows();
    QStringList names;
    for (const auto &r : rows)
        names << r.value("name").toString();
    // rowSelection relies on this order: section 1, rows 0 to 3.
    QCOMPARE(names, (QStringList{"訂單創建", "訂單查詢", "簽核系統", "集團資訊"}));
}

void TestHome::greetingFollowsLocalHour_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("welcome");
    // Each band is tested at its first and last minute, so a boundary moved by one minute fails a
    // row. One text covers 19:00 through 04:59, across midnight.
    QTest::newRow("00:00") << QTime(0, 0) << "晚安 王小明";
    QTest::newRow("04:59") << QTime(4, 59) << "晚安 王小明";
    QTest::newRow("05:00") << QTime(5, 0) << "早安 王小明";
    QTest::newRow("11:59") << QTime(11, 59) << "早安 王小明";
    QTest::newRow("12:00") << QTime(12, 0) << "午安 王小明";
    QTest::newRow("18:59") << QTime(18, 59) << "午安 王小明";
    QTest::newRow("19:00") << QTime(19, 0) << "晚安 王小明";
    QTest::newRow("23:59") << QTime(23, 59) << "晚安 王小明";
}

void TestHome::greetingFollowsLocalHour()
{
    QFETCH(QTime, time);
    QFETCH(QString, welcome);
    TestApp app;
    // The stored userName becomes the name part of the greeting.
    app.secureStore.entries.insert("userName", "王小明");
    app.clock.set(QDateTime(QDate(2026, 12, 12), time));
    // Home is made the root with no tab bar, and the greeting is ready as soon as setRoot returns,
    // without draining events.
    app.navigator.setRoot(std::make_unique<shell::HomeViewController>(*app.context));
    auto *home = qobject_cast<shell::HomeViewController *>(app.navigator.top());
    QCOMPARE(home->welcomeText(), welcome);
}

void TestHome::noticeFetchIdentifiesUser_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("pushToken");
    QTest::addColumn<QString>("sent");
    // When both are stored, the userId is sent. The push token is used only when there is no
    // userId, and with neither stored an empty value is sent.
    QTest::newRow("user id") << "E10001"
                             << "0AFF"
                             << "E10001";
    QTest::newRow("push token only") << ""
                                     << "0AFF"
                                     << "0AFF";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

void TestHome::noticeFetchIdentifiesUser()
{
    QFETCH(QString, userId);
    QFETCH(QString, pushToken);
    QFETCH(QString, sent);
    TestApp app;
    // An empty value is left out of the store rather than stored as empty, so these rows test an
    // absent key.
    if (!userId.isEmpty())
        app.secureStore.entries.insert("userId", userId);
    if (!pushToken.isEmpty())
        app.secureStore.entries.insert("pushToken", pushToken);
    app.navigator.setRoot(std::make_unique<shell::HomeViewController>(*app.context));
    // Exactly one request exists right after setRoot: the fetch starts as the screen is shown.
    QCOMPARE(app.transport.sent.size(), size_t(1));
    QCOMPARE(app.transport.sent[0].request.url,
             QUrl("https://gw.test/kovagw/kovaapi.asmx/userPushHistory"));
    // The form fields arrive in this order, with lastNewsId empty on this first fetch.
    QCOMPARE(app.transport.sent[0].formFields(),
             (QList<QPair<QString, QString>>{{"userId", sent}, {"lastNewsId", ""}}));
    QVERIFY(!app.progress.shows); // the home screen fetches quietly
}

void TestHome::newestNoticeFillsCell_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // The cell is shown only when the first entry has a non-empty string title. With an empty
    // first title it stays hidden even though the second entry has one, so later entries are never
    // used instead. Malformed replies hide the cell without an alert.
    QTest::newRow("newest first") << pushPage({"水泥到貨通知", "舊通知"}) << true << "水泥到貨通知";
    QTest::newRow("first title empty") << pushPage({"", "有標題"}) << false << "";
    QTest::newRow("no notices") << pushPage({}) << false << "";
    QTest::newRow("no pushList") << QJsonObject{{"returnCode", "00"}, {"returnMsg", "OK"}} << false
                                 << "";
    QTest::newRow("pushList not an array")
        << QJsonObject{{"returnCode", "00"}, {"returnMsg", "OK"}, {"pushList", "x"}} << false << "";
    QTest::newRow("title not a string")
        << QJsonObject{{"returnCode", "00"}, {"pushList", QJsonArray{QJsonObject{{"title", 5}}}}}
        << false << "";
}

void TestHome::newestNoticeFillsCell()
{
    QFETCH(QJsonObject, reply);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    Shell s;
    // Answers the newest recorded request, at index size minus one.
    s.app.transport.replyJson(reply, int(s.app.transport.sent.size()) - 1);
    // The reply is handled in queued work, so the cell is read only after the events have run.
    drainEvents();
    QCOMPARE(s.home->pushNewsShown(), shown);
    QCOMPARE(s.home->pushNewsText(), text);
    QVERIFY(s.app.alerts.shown.isEmpty());
}

void TestHome::failedFetchKeepsLastNotice()
{
    Shell s;
    s.app.transport.replyJson(pushPage({"停機公告"}));
    drainEvents();
    // Each willAppear starts a new fetch. The first is answered with a transport failure and the
    // second with returnCode "99"; neither may clear the cell or raise an alert.
    s.home->willAppear();
    s.app.transport.reply(ScriptedTransport::failure());
    s.home->willAppear();
    s.app.transport.replyJson(
        {{"returnCode", "99"}, {"returnMsg", "系統忙碌"}, {"pushList", QJsonArray{}}});
    drainEvents();
    QVERIFY(s.home->pushNewsShown());
    QCOMPARE(s.home->pushNewsText(), QString("停機公告"));
    QVERIFY(s.app.alerts.shown.isEmpty());
}

void TestHome::fetchRepeatsOnEveryAppearance()
{
    Shell s;
    // The board tab asks for its boards when first shown; only the notices count here.
    const auto noticeFetches = [&s] {
        return std::count_if(s.app.transport.sent.begin(), s.app.transport.sent.end(),
                             [](const ScriptedTransport::Sent &sent) {
                                 return sent.request.url.path().endsWith("userPushHistory");
                             });
    };
    QCOMPARE(noticeFetches(), 1);
    // Going to tab 1 and back makes home appear again, and that second appearance is what starts
    // the second fetch.
    s.app.navigator.switchTab(1);
    s.app.navigator.switchTab(0);
    QCOMPARE(noticeFetches(), 2);
}

void TestHome::rowSelection_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("pushedTitle"); // empty: nothing pushed
    // The notice row in section 0 switches to tab 2 and pushes nothing. Only row 0 of section 1
    // pushes a ChooseOrderTypeViewController, titled with the row's name. Rows 2 and 3 do nothing
    // here, and row 9, past the four rows, must be ignored.
    QTest::newRow("notice row") << 0 << 0 << 2 << "";
    QTest::newRow("訂單創建") << 1 << 0 << 0 << "訂單創建";
    QTest::newRow("簽核系統") << 1 << 2 << 0 << "";
    QTest::newRow("集團資訊") << 1 << 3 << 0 << "";
    QTest::newRow("beyond the rows") << 1 << 9 << 0 << "";
}

void TestHome::rowSelection()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(int, tab);
    QFETCH(QString, pushedTitle);
    Shell s;
    s.home->selectRow(section, row);
    QCOMPARE(s.app.navigator.currentTab(), tab);
    const auto stack = s.app.navigator.visibleStack();
    if (pushedTitle.isEmpty()) {
        // A single screen means only home is on the current tab's visible stack.
        QCOMPARE(stack.size(), 1);
        return;
    }
    QCOMPARE(stack.size(), 2);
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(stack.last()));
    QCOMPARE(stack.last()->title(), pushedTitle);
}

void TestHome::gridMenuLeadsToScreens_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("top"); // the home tab's top screen afterwards
    // Items 0 and 2 switch to tabs 1 and 2 and leave the grid on the home tab. Items 1 and 3 push
    // a screen over the grid, giving home, grid and new screen, a depth of 3. Items 4 and 5 leave
    // the grid on top. The tab column is read right after selection.
    QTest::newRow("留言版") << 0 << 1 << 2 << "MainGridView";
    QTest::newRow("電子下單") << 1 << 0 << 3 << "ChooseOrderTypeView";
    QTest::newRow("Push通知") << 2 << 2 << 2 << "MainGridView";
    QTest::newRow("訂單查詢") << 3 << 0 << 3 << "OrderOverviewView";
    QTest::newRow("發貨管理") << 4 << 0 << 2 << "MainGridView";
    QTest::newRow("運送GPS查詢") << 5 << 0 << 2 << "MainGridView";
}

void TestHome::gridMenuLeadsToScreens()
{
    QFETCH(int, item);
    QFETCH(int, tab);
    QFETCH(int, depth);
    QFETCH(QString, top);
    Shell s;
    // Pushing the grid over home makes the depth 2 before any item is chosen.
    s.app.navigator.push(std::make_unique<shell::MainMenuViewController>(*s.app.context));
    auto *grid = qobject_cast<shell::MainMenuViewController *>(s.app.navigator.top());
    QCOMPARE(grid->title(), QString("科瓦"));
    QCOMPARE(shell::MainMenuViewController::toneCount, 3);
    grid->selectItem(item);
    QCOMPARE(s.app.navigator.currentTab(), tab);
    // Back to tab 0, so depth and top are always measured on the home tab, whichever tab the item
    // chose.
    s.app.navigator.switchTab(0);
    QCOMPARE(s.app.navigator.visibleStack().size(), depth);
    QCOMPARE(s.app.navigator.top()->viewName(), top);
    // Item 1 pushes the chooser with an empty title, whereas the home row passes its row name.
    if (item == 1)
        QCOMPARE(s.app.navigator.top()->title(), QString()); // sent without a text
}

void TestHome::orderOverviewSwitchesCategory()
{
    TestApp app;
    // The overview is shown alone as the root.
    app.navigator.setRoot(std::make_unique<shell::OrderOverviewViewController>(*app.context));
    auto *overview = qobject_cast<shell::OrderOverviewViewController *>(app.navigator.top());
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(overview->activeRows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(overview->title(), QString("訂單查詢"));
    QStringList counts;
    for (const auto &v : overview->subViews())
        counts << v.countLabel;
    // Three categories, each with its count label; the first is active on opening, and its 14
    // samples fill the list.
    QCOMPARE(counts, (QStringList{"14筆", "5筆", "6筆"}));
    QCOMPARE(overview->activeSamples().size(), 14);
    QCOMPARE(overview->activeSamples().last(), QString("處理中訂單8"));

    // Takes the tag from the third category's subview rather than a fixed number. The list
    // switches to that category's six samples, and the marker moves from the first category to the
    // third.
    overview->gotoTypeAction(overview->subViews().at(2).actionButtonTag);
    QCOMPARE(overview->activeSamples(),
             (QStringList{"今日完成訂單1", "今日完成訂單2", "今日完成訂單3", "今日完成訂單4",
                          "今日完成訂單5", "今日完成訂單6"}));
    QVERIFY(!overview->subViews().at(0).subViewLabelShown);
    QVERIFY(overview->subViews().at(2).subViewLabelShown);
    // A tag of no category leaves no marker and an empty list.
    overview->gotoTypeAction(1007);
    QVERIFY(overview->activeSamples().isEmpty());
    // The rows model is emptied as well, and the model tester checks that this reset stays
    // consistent.
    QCOMPARE(static_cast<platform::RowsModel *>(overview->activeRows())->count(), 0);
}

QTEST_GUILESS_MAIN(TestHome)
#include "tst_home.moc"
