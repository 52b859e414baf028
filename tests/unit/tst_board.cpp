// The message board's screens against a scripted gateway: the board list, paging by
// "startRow", the "90" end, unusable pages, deletion by the author, row heights, the
// compose area (text required, photo reduced and kept), replies and new messages.
#include "TestPlatform.h"
#include "board/AddBoardMessageViewController.h"
#include "board/BoardListViewController.h"
#include "board/BoardMessage.h"
#include "board/BoardMessageListViewController.h"
#include "board/BoardMessageReplyListViewController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QTest>

// Lets QTest columns carry scripted HTTP exchanges such as failures and raw HTML pages.
Q_DECLARE_METATYPE(kova::platform::HttpExchange)

using namespace kova;
using namespace kova::test;
using Footer = board::BoardMessageListViewController::FooterState;
using Role = board::BoardMessagesModel::Role;

namespace {

// Builds one message as the gateway lists it; msgID is "M" followed by the row, so row 29 gives
// "M29". The default author differs from the user that MessageList logs in, so rows carry no
// delete menu unless a test sets the author.
QJsonObject message(const QJsonValue &row, const QString &author = "E10002")
{
    return {{"msgID", QString("M%1").arg(row.toVariant().toString())},
            {"row", row},
            {"userName", "陳美玲"},
            {"gender", "F"},
            {"headshot", ""},
            {"postTime", "2026/12/01 08:00"},
            {"postContent", "內容"},
            {"photoURL", ""},
            {"postWidth", 0},
            {"postHeight", 0},
            {"createUser", author},
            {"replyTotal", 0},
            {"replyList", QJsonArray()}};
}

// Rows `first` down to `first - count + 1`, as the gateway pages them.
QJsonObject page(int first, int count, const QString &code = "00")
{
    // Counts rows downward, e.g. `page(29, 10)` lists rows 29 through 20, newest first.
    QJsonArray list;
    for (int row = first; row > first - count; --row)
        list.append(message(row));
    return {{"returnCode", code}, {"returnMsg", "查詢成功"}, {"boardMsgList", list}};
}

// The reply list answers "90" with an empty list when there are no replies; the reply screen
// accepts this without an alert.
QJsonObject noReplies()
{
    return {{"returnCode", "90"}, {"returnMsg", "尚未有回覆"}, {"boardReplyMsgList", QJsonArray()}};
}

QJsonObject ok(const QString &text = "OK")
{
    return {{"returnCode", "00"}, {"returnMsg", text}};
}

// Reads one model role of one row from a screen's messages model.
QVariant role(board::BoardViewController &screen, int row, Role r)
{
    return screen.messages()->data(screen.messages()->index(row, 0), r);
}

// Sets up a message list for board "B002" with an optional logged-in user; setting it as root
// already sends the first page request with startRow "0".
struct MessageList
{
    TestApp app;
    board::BoardMessageListViewController *list = nullptr;
    explicit MessageList(const QString &userId = "E10001")
    {
        if (!userId.isEmpty())
            app.secureStore.entries.insert("userId", userId);
        auto screen = std::make_unique<board::BoardMessageListViewController>(*app.context);
        screen->setBoardId(QString("B002"));
        // The raw pointer is taken before ownership moves to the navigator, which keeps the screen
        // alive for the test.
        list = screen.get();
        app.navigator.setRoot(std::move(screen));
    }
    // Reads startRow from the most recent request, so it must be called before anything else is
    // sent.
    QString lastStartRow() const
    {
        return app.transport.sent.back().body().value("startRow").toString();
    }
    // Scripts a JSON reply and drains events so the screen's completion has run when this returns.
    void answer(const QJsonObject &reply)
    {
        app.transport.replyJson(reply);
        drainEvents();
    }
};

} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void boardListLoadsAndOpensBoard();
    void boardListFailureEmptiesSilently();
    void pagesByLastRow_data();
    void pagesByLastRow();
    void unusablePageAlerts_data();
    void unusablePageAlerts();
    void pullDownStartsOverAndDropsOlderPage();
    void authorDeletesMessage();
    void deletionRefusedKeepsList();
    void othersMessageHasNoMenu();
    void rowHeights_data();
    void rowHeights();
    void cellTexts();
    void sendNeedsText();
    void replyPhotoIsReducedAndKept();
    void replyFailureKeepsInput();
    void badPhotoSaysSoAndSendsNothing();
    void photoSheetAndNoCamera();
    void replyListAcceptsNinetyAndDeletesOwnReply();
    void newMessagePostsAndRefreshesList();
};

// A board entry with a numeric id and no name still makes a row, with empty text. Selecting row 0
// pushes a message list titled with a different text than the board list and asks for B001's first
// page.
void TestBoard::boardListLoadsAndOpensBoard()
{
    TestApp app;
    app.secureStore.entries.insert("userId", "E10001");
    app.navigator.setRoot(std::make_unique<board::BoardListViewController>(*app.context));
    auto *boards = qobject_cast<board::BoardListViewController *>(app.navigator.top());
    QAbstractItemModelTester tester(boards->boards());
    QCOMPARE(boards->title(), QString("留言版"));
    QVERIFY(boards->headerRefreshing());
    QCOMPARE(app.transport.sent.back().apiName(), QString("getBoardsList"));
    QCOMPARE(app.transport.sent.back().body(), QJsonObject({{"userID", "E10001"}}));
    app.transport.replyJson(
        {{"returnCode", "00"},
         {"returnMsg", "OK"},
         {"boardList", QJsonArray{QJsonObject{{"boardID", "B001"}, {"boardName", "公告事項"}},
                                  QJsonObject{{"boardID", 7}}}}});
    drainEvents();
    QVERIFY(!boards->headerRefreshing());
    QCOMPARE(boards->boards()->rowCount(), 2);
    QCOMPARE(boards->boards()->data(boards->boards()->index(1, 0), Qt::UserRole).toString(),
             QString()); // no name: an empty row text
    boards->selectRow(0);
    auto *list = qobject_cast<board::BoardMessageListViewController *>(app.navigator.top());
    QVERIFY(list);
    QCOMPARE(list->title(), QString("留言板"));
    QCOMPARE(list->boardId(), std::optional<QString>("B001"));
    QCOMPARE(app.transport.sent.back().apiName(), QString("getBoardMsgList"));
    QCOMPARE(app.transport.sent.back().body(),
             QJsonObject({{"boardID", "B001"}, {"startRow", "0"}}));
}

// A failed board list load leaves the list empty, shows no alert and stops the header spinner.
void TestBoard::boardListFailureEmptiesSilently()
{
    TestApp app;
    app.navigator.setRoot(std::make_unique<board::BoardListViewController>(*app.context));
    auto *boards = qobject_cast<board::BoardListViewController *>(app.navigator.top());
    QCOMPARE(app.transport.sent.back().body(), QJsonObject({{"userID", ""}}));
    app.transport.reply(ScriptedTransport::raw("<html>502</html>", 502));
    drainEvents();
    QCOMPARE(boards->boardRecords().size(), 0);
    QVERIFY(app.alerts.shown.isEmpty());
    QVERIFY(!boards->headerRefreshing());
}

// The next request's startRow is the "row" of the last message received, whether the gateway sends
// it as a number or as text: `page(29, 10)` ends at row 20, so the next request asks from "20".
void TestBoard::pagesByLastRow_data()
{
    QTest::addColumn<QJsonObject>("firstPage");
    QTest::addColumn<QString>("nextStartRow");
    QTest::addColumn<int>("count");

    QTest::newRow("row as a number") << page(29, 10) << "20" << 10;
    QJsonObject textRows = page(29, 10);
    QJsonArray list = textRows.value("boardMsgList").toArray();
    QJsonObject last = list.last().toObject();
    last.insert("row", "20");
    list.replace(list.size() - 1, last);
    textRows.insert("boardMsgList", list);
    QTest::newRow("row as text") << textRows << "20" << 10;
    // A short page with code "90" is still usable: its rows 3 to 1 are shown and paging continues
    // from "1".
    QTest::newRow("a short last page with code 90") << page(3, 3, "90") << "1" << 3;
}

void TestBoard::pagesByLastRow()
{
    QFETCH(QJsonObject, firstPage);
    QFETCH(QString, nextStartRow);
    QFETCH(int, count);
    MessageList s;
    QAbstractItemModelTester tester(s.list->messages());
    QCOMPARE(s.lastStartRow(), QString("0"));
    s.answer(firstPage);
    QCOMPARE(s.list->messages()->rowCount(), count);
    QCOMPARE(s.list->footerState(), Footer::Idle);
    s.list->footerRefresh();
    // A second footer refresh while a page is in flight sends nothing, so only two requests exist.
    s.list->footerRefresh(); // while a page is coming, nothing more is asked
    QCOMPARE(s.app.transport.sent.size(), size_t(2));
    QCOMPARE(s.lastStartRow(), nextStartRow);
    QVERIFY(s.list->footerRefreshing());
    // The end: "90" with an empty list, no alert.
    s.answer({{"returnCode", "90"}, {"returnMsg", "沒有更多留言"}, {"boardMsgList", QJsonArray()}});
    // "90" with an empty list ends paging; the footer shows the reply's returnMsg and no alert
    // appears.
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    QCOMPARE(s.list->footerText(), QString("沒有更多留言"));
    QVERIFY(s.app.alerts.shown.isEmpty());
    QCOMPARE(s.list->messages()->rowCount(), count);
    // Once NoMoreData is reached, a footer refresh asks for nothing.
    s.list->footerRefresh();
    QCOMPARE(s.app.transport.sent.size(), size_t(2)); // no more pages asked for
}

// An empty expected message means the alert text comes from the screen itself; the test then only
// checks that it is not empty.
void TestBoard::unusablePageAlerts_data()
{
    QTest::addColumn<platform::HttpExchange>("reply");
    QTest::addColumn<QString>("message");

    QTest::newRow("refused") << ScriptedTransport::json(
                                    {{"returnCode", "01"}, {"returnMsg", "留言板不存在: B002"}})
                             << "留言板不存在: B002";
    // An HTML error page and a lost connection both alert with a non-empty message of the screen's
    // own.
    QTest::newRow("HTML error page")
        << ScriptedTransport::raw("<html>Bad gateway</html>", 502) << "";
    // A "00" reply whose list is missing, is not an array, or holds non-objects is treated as
    // malformed and alerts with the same fixed text.
    QTest::newRow("no list") << ScriptedTransport::json(ok()) << "伺服器回覆的資料格式不正確";
    QTest::newRow("list of the wrong type")
        << ScriptedTransport::json(
               {{"returnCode", "00"}, {"returnMsg", "OK"}, {"boardMsgList", "x"}})
        << "伺服器回覆的資料格式不正確";
    QTest::newRow("element of the wrong type")
        << ScriptedTransport::json(
               {{"returnCode", "00"}, {"returnMsg", "OK"}, {"boardMsgList", QJsonArray{1, 2}}})
        << "伺服器回覆的資料格式不正確";
    QTest::newRow("no connection") << ScriptedTransport::failure() << "";
}

void TestBoard::unusablePageAlerts()
{
    QFETCH(platform::HttpExchange, reply);
    QFETCH(QString, message);
    MessageList s;
    // The first page succeeds, so only the second page's answer is unusable.
    s.answer(page(29, 10));
    s.list->footerRefresh();
    s.app.transport.reply(reply);
    drainEvents();
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown[0].title, QString("無法取得資料"));
    if (!message.isEmpty())
        QCOMPARE(s.app.alerts.shown[0].message, message);
    else
        QVERIFY(!s.app.alerts.shown[0].message.isEmpty());
    QCOMPARE(s.app.alerts.buttonTitles(), QStringList{"確定"});
    // After any unusable page paging stops, and the rows already shown stay.
    QCOMPARE(s.list->footerState(), Footer::NoMoreData);
    QCOMPARE(s.list->messages()->rowCount(), 10); // what was shown stays
}

void TestBoard::pullDownStartsOverAndDropsOlderPage()
{
    MessageList s;
    s.answer(page(29, 10));
    s.list->footerRefresh();
    // A pull-down while the second page is in flight clears the rows at once and asks again from
    // "0".
    s.list->headerRefresh(); // before the second page has come
    QCOMPARE(s.list->messages()->rowCount(), 0);
    QCOMPARE(s.list->messages()->rowCount(), 0);
    QCOMPARE(s.lastStartRow(), QString("0"));
    // The answer to the older page request is dropped; only the fresh first page, starting at row
    // 30, reaches the model.
    s.app.transport.replyJson(page(19, 10), 1); // the old second page: dropped
    s.app.transport.replyJson(page(30, 10), 2);
    drainEvents();
    QCOMPARE(s.list->messages()->rowCount(), 10);
    QCOMPARE(board::textOf(s.list->rowsModel().message(0), board::key::row), QString("30"));
    QVERIFY(!s.list->headerRefreshing());
}

void TestBoard::authorDeletesMessage()
{
    MessageList s;
    // Makes row 2, at index 1, the logged-in user's own message so only that row offers a menu.
    QJsonObject reply = page(3, 3);
    QJsonArray list = reply.value("boardMsgList").toArray();
    list.replace(1, message(2, "E10001"));
    reply.insert("boardMsgList", list);
    s.answer(reply);
    QVERIFY(role(*s.list, 1, Role::ShowsMenuRole).toBool());
    s.list->menuAction(1);
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown[0].title, QString("刪除留言"));
    QCOMPARE(s.app.alerts.buttonTitles(), (QStringList{"取消", "刪除"}));
    // The second button, "刪除", is destructive; tapping it shows progress and sends the message id
    // together with the user id.
    QCOMPARE(s.app.alerts.shown[0].buttons[1].style, platform::AlertButton::Style::Destructive);
    QVERIFY(s.app.alerts.tap("刪除"));
    QVERIFY(s.app.progress.isShown());
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("deleteBoardMsg"));
    QCOMPARE(s.app.transport.sent.back().body(),
             QJsonObject({{"msgID", "M2"}, {"userID", "E10001"}}));
    s.answer(ok("留言已刪除"));
    QVERIFY(!s.app.progress.isShown());
    QCOMPARE(s.app.alerts.shown[0].title, QString("已刪除留言"));
    QCOMPARE(s.app.alerts.shown[0].message, QString("留言已刪除"));
    // The row stays until the success alert is confirmed; after that, index 1 holds M1 because M2
    // was removed.
    QCOMPARE(s.list->messages()->rowCount(), 3); // until "確定"
    QVERIFY(s.app.alerts.tap("確定"));
    QCOMPARE(s.list->messages()->rowCount(), 2);
    QCOMPARE(role(*s.list, 1, Role::MsgIdRole).toString(), QString("M1"));
}

// A refused deletion shows the gateway's message, keeps every row and hides progress.
void TestBoard::deletionRefusedKeepsList()
{
    MessageList s;
    QJsonObject reply = page(1, 1);
    reply.insert("boardMsgList", QJsonArray{message(1, "E10001")});
    s.answer(reply);
    s.list->menuAction(0);
    QVERIFY(s.app.alerts.tap("刪除"));
    s.answer({{"returnCode", "01"}, {"returnMsg", "只能刪除自己的留言"}});
    QCOMPARE(s.app.alerts.shown[0].title, QString("無法刪除"));
    QCOMPARE(s.app.alerts.shown[0].message, QString("只能刪除自己的留言"));
    QVERIFY(s.app.alerts.tap("確定"));
    QCOMPARE(s.list->messages()->rowCount(), 1);
    QVERIFY(!s.app.progress.isShown());
}

void TestBoard::othersMessageHasNoMenu()
{
    MessageList s;
    // A message without "createUser" only matches a user who is also absent.
    QJsonObject noAuthor = message(2);
    noAuthor.remove("createUser");
    s.answer({{"returnCode", "00"},
              {"returnMsg", "OK"},
              {"boardMsgList", QJsonArray{message(3), noAuthor}}});
    QVERIFY(!role(*s.list, 0, Role::ShowsMenuRole).toBool());
    QVERIFY(!role(*s.list, 1, Role::ShowsMenuRole).toBool()); // a user is logged in
    // A menu action on a row without a menu shows nothing.
    s.list->menuAction(0);
    QVERIFY(s.app.alerts.shown.isEmpty());

    // Nobody logged in and no author: both absent count as the same.
    MessageList nobody(QString{});
    nobody.answer(
        {{"returnCode", "00"}, {"returnMsg", "OK"}, {"boardMsgList", QJsonArray{noAuthor}}});
    QVERIFY(role(*nobody.list, 0, Role::ShowsMenuRole).toBool());
}

// With a layout width of 390 the photo is 342 wide, so its height is 342 × postHeight / postWidth;
// e.g. 1600 × 600 gives 342 × 600 / 1600 = 128.25, and 720 × 1280 gives 608.
void TestBoard::rowHeights_data()
{
    QTest::addColumn<QJsonValue>("postWidth");
    QTest::addColumn<QJsonValue>("postHeight");
    QTest::addColumn<double>("photoHeight");

    // At a layout width of 390 the cell is 374 wide and the photo 342.
    QTest::newRow("no photo") << QJsonValue(0) << QJsonValue(0) << 0.0;
    // A zero width, a negative height or sizes sent as text all give no photo height.
    QTest::newRow("postWidth 0") << QJsonValue(0) << QJsonValue(600) << 0.0;
    QTest::newRow("negative height") << QJsonValue(800) << QJsonValue(-5) << 0.0;
    QTest::newRow("sizes as text") << QJsonValue("800") << QJsonValue("600") << 0.0;
    QTest::newRow("wide") << QJsonValue(1600) << QJsonValue(600) << 128.25;
    QTest::newRow("tall") << QJsonValue(720) << QJsonValue(1280) << 608.0;
    QTest::newRow("square") << QJsonValue(1080) << QJsonValue(1080) << 342.0;
    // 1 × 1e9 would be far taller, so the height is capped at three photo widths: 3 × 342 = 1026.
    QTest::newRow("absurdly tall: at most three widths")
        << QJsonValue(1) << QJsonValue(1e9) << 1026.0;
}

void TestBoard::rowHeights()
{
    QFETCH(QJsonValue, postWidth);
    QFETCH(QJsonValue, postHeight);
    QFETCH(double, photoHeight);
    MessageList s;
    s.list->setLayoutWidth(390);
    QJsonObject m = message(1);
    m.insert("photoURL", "https://gw.test/photos/a.jpg");
    m.insert("postWidth", postWidth);
    m.insert("postHeight", postHeight);
    s.answer({{"returnCode", "00"}, {"returnMsg", "OK"}, {"boardMsgList", QJsonArray{m}}});
    QCOMPARE(role(*s.list, 0, Role::PhotoHeightRole).toDouble(), photoHeight);
    // A narrower screen lays the same rows out again: a 304 wide cell, a 272 wide photo.
    s.list->setLayoutWidth(320);
    QCOMPARE(role(*s.list, 0, Role::PhotoHeightRole).toDouble(), photoHeight * 272 / 342);
}

void TestBoard::cellTexts()
{
    MessageList s;
    QJsonObject none = message(3);
    // A replyTotal of 0 shows the no-reply text and no count, even though replyList is not empty.
    none.insert("replyList", QJsonArray{message(9)}); // "replyTotal" 0 wins
    QJsonObject three = message(2);
    three.insert("replyTotal", 3);
    QJsonObject newest = message(8);
    newest.insert("userName", "王小明");
    newest.insert("postContent", "收到");
    // The newest reply is the first entry in replyList; its userName followed by ":" titles it and
    // its postContent is shown.
    three.insert("replyList", QJsonArray{newest, message(7)});
    QJsonObject male = message(1);
    // Without a "gender" the default portrait is the male one; "F" gives the female one.
    male.remove("gender");
    male.insert("headshot", "https://gw.test/photos/headshot.jpg");
    s.answer({{"returnCode", "00"},
              {"returnMsg", "OK"},
              {"boardMsgList", QJsonArray{none, three, male}}});
    QCOMPARE(role(*s.list, 0, Role::NewestReplyTitleRole).toString(), QString("尚未有回覆"));
    QCOMPARE(role(*s.list, 0, Role::ReplyCountRole).toString(), QString());
    QCOMPARE(role(*s.list, 0, Role::NewestReplyRole).toString(), QString());
    QCOMPARE(role(*s.list, 1, Role::ReplyCountRole).toString(), QString("共3則留言"));
    QCOMPARE(role(*s.list, 1, Role::NewestReplyTitleRole).toString(), QString("王小明:"));
    QCOMPARE(role(*s.list, 1, Role::NewestReplyRole).toString(), QString("收到"));
    QCOMPARE(role(*s.list, 0, Role::DefaultPortraitRole).toString(), QString("user_female"));
    QCOMPARE(role(*s.list, 2, Role::DefaultPortraitRole).toString(), QString("user_male"));
    QCOMPARE(role(*s.list, 2, Role::PortraitUrlRole).toString(),
             QString("https://gw.test/photos/headshot.jpg"));
}

namespace {
// Opens the reply screen for message M5 with one reply already counted; setting it as root sends
// the reply list request for M5.
struct ReplyScreen
{
    TestApp app;
    board::BoardMessageReplyListViewController *replies = nullptr;
    explicit ReplyScreen(bool replyMode = true)
    {
        app.secureStore.entries.insert("userId", "E10001");
        auto screen = std::make_unique<board::BoardMessageReplyListViewController>(*app.context);
        QJsonObject m = message(5);
        m.insert("replyTotal", 1);
        m.insert("replyList", QJsonArray{message(50)});
        screen->setMessage(m, replyMode);
        replies = screen.get();
        app.navigator.setRoot(std::move(screen));
    }
    void answer(const QJsonObject &reply)
    {
        app.transport.replyJson(reply);
        drainEvents();
    }
};
} // namespace

// Empty or whitespace-only text is refused with an alert even when a photo is set; the photo is
// not encoded and no request is sent.
void TestBoard::sendNeedsText()
{
    ReplyScreen s;
    s.answer(noReplies());
    s.replies->compose()->setPhoto("/photos/a.jpg", QSize(400, 300));
    // Each round's alert is confirmed so the next round can show its own.
    for (const QString &text : {QString(), QString(" \n ")}) {
        s.replies->compose()->setText(text);
        s.replies->sendAction();
        QCOMPARE(s.app.alerts.shown.size(), 1);
        QCOMPARE(s.app.alerts.shown[0].title, QString("請輸入想說的話"));
        QVERIFY(s.app.alerts.tap("確定"));
    }
    drainEvents();
    // The only request is the reply list asked for when the screen opened.
    QCOMPARE(s.app.transport.sent.size(), size_t(1)); // only the reply list
    QVERIFY(s.app.photoEncoder.calls.isEmpty());
    QVERIFY(!s.app.progress.isShown());
}

void TestBoard::replyPhotoIsReducedAndKept()
{
    ReplyScreen s;
    s.answer(noReplies());
    // Without a photo: "postPhoto" is the empty text.
    const QString text = "收到 👍 مرحبا " + QString(3000, QChar(u'字'));
    s.replies->compose()->setText(text);
    s.replies->sendAction();
    QVERIFY(s.app.progress.isShown());
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("addBoardReplyMsg"));
    QCOMPARE(
        s.app.transport.sent.back().body(),
        QJsonObject(
            {{"msgID", "M5"}, {"userID", "E10001"}, {"postContent", text}, {"postPhoto", ""}}));
    s.answer(ok("回覆已新增"));
    QCOMPARE(s.app.alerts.shown[0].title, QString("新增成功"));
    // The success alert has its own title and no message, even though the reply carries one.
    QCOMPARE(s.app.alerts.shown[0].message, QString());
    QVERIFY(s.app.alerts.tap("確定"));
    // Confirming clears the text and reloads the reply list.
    QCOMPARE(s.replies->compose()->text(), QString());
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("getBoardReplyMsgList"));
    s.answer(noReplies());

    // With a photo: reduced to 800 wide at quality 80, then sent; it stays for the next.
    s.replies->compose()->setPhoto("/photos/site.jpg", QSize(4000, 3000));
    // The same photo is encoded again for each send, so the encoder call count rises to i + 1.
    for (int i = 0; i < 2; ++i) {
        s.replies->compose()->setText(QString("第%1則").arg(i));
        s.replies->sendAction();
        drainEvents();
        QCOMPARE(s.app.photoEncoder.calls.size(), i + 1);
        QCOMPARE(s.app.photoEncoder.calls.last().width, 800);
        QCOMPARE(s.app.photoEncoder.calls.last().quality, 80);
        // The test encoder returns "B64(" + path + ")", so this proves the encoded data of this
        // photo is what gets sent.
        QCOMPARE(s.app.transport.sent.back().body().value("postPhoto").toString(),
                 QString("B64(/photos/site.jpg)"));
        s.answer(ok());
        QVERIFY(s.app.alerts.tap("確定"));
        // The photo stays after a successful send; only `cancelImageAction` removes it.
        QVERIFY(s.replies->compose()->hasPhoto());
        s.answer(noReplies());
    }
    s.replies->compose()->cancelImageAction();
    QVERIFY(!s.replies->compose()->hasPhoto());
}

void TestBoard::replyFailureKeepsInput()
{
    ReplyScreen s;
    s.answer(noReplies());
    s.replies->compose()->setText("再試一次");
    s.replies->compose()->setPhoto("/photos/a.jpg", QSize(400, 300));
    s.replies->sendAction();
    drainEvents();
    // A refused reply shows the gateway's message and keeps both the text and the photo for
    // another try.
    s.answer({{"returnCode", "02"}, {"returnMsg", "內容超過 2000 個字元"}});
    QCOMPARE(s.app.alerts.shown[0].title, QString("新增失敗"));
    QCOMPARE(s.app.alerts.shown[0].message, QString("內容超過 2000 個字元"));
    QCOMPARE(s.replies->compose()->text(), QString("再試一次"));
    QVERIFY(s.replies->compose()->hasPhoto());
    QVERIFY(!s.app.progress.isShown());
}

void TestBoard::badPhotoSaysSoAndSendsNothing()
{
    ReplyScreen s;
    s.answer(noReplies());
    // Setting an error makes the encoder fail, so sending stops before any request.
    s.app.photoEncoder.error = "照片檔案不完整或已損毀。";
    s.replies->compose()->setText("看照片");
    s.replies->compose()->setPhoto("/photos/cut.jpg", QSize(400, 300));
    s.replies->sendAction();
    drainEvents();
    QCOMPARE(s.app.alerts.shown[0].title, QString("無法使用這張照片"));
    QCOMPARE(s.app.alerts.shown[0].message, QString("照片檔案不完整或已損毀。"));
    // Still only the reply list request: the failed photo sent nothing.
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    QVERIFY(!s.app.progress.isShown());
    QCOMPARE(s.replies->compose()->text(), QString("看照片"));
}

// The photo sheet offers library, camera and cancel; with no camera an alert appears and no picker
// is opened.
void TestBoard::photoSheetAndNoCamera()
{
    ReplyScreen s;
    board::ComposeArea *compose = s.replies->compose();
    compose->addPhotoAction();
    QCOMPARE(s.app.alerts.shown[0].title, QString("選擇方式"));
    QCOMPARE(s.app.alerts.buttonTitles(), (QStringList{"選擇照片", "拍一張照片", "取消"}));
    QVERIFY(s.app.alerts.tap("拍一張照片"));
    QCOMPARE(s.app.alerts.shown[0].title, QString("沒有相機"));
    QVERIFY(s.app.alerts.tap("確定"));
    QVERIFY(s.app.photos.origins.isEmpty());

    compose->addPhotoAction();
    QVERIFY(s.app.alerts.tap("選擇照片"));
    QCOMPARE(s.app.photos.origins, QList{platform::PhotoSource::Origin::Library});
    // A picker answer carrying an error alerts and leaves the compose area without a photo.
    QVERIFY(s.app.photos.answer({QString(), QSize(), "這個檔案不是可讀取的照片。"}));
    QCOMPARE(s.app.alerts.shown[0].title, QString("無法使用這張照片"));
    QVERIFY(!compose->hasPhoto());
    QVERIFY(s.app.alerts.tap("確定"));

    compose->addPhotoAction();
    QVERIFY(s.app.alerts.tap("選擇照片"));
    QVERIFY(s.app.photos.answer({"/photos/tall.jpg", QSize(300, 600), QString()}));
    QVERIFY(compose->hasPhoto());
    // The aspect is width / height: 300 / 600 = 0.5.
    QCOMPARE(compose->photoAspect(), 0.5);
    QCOMPARE(compose->photoUrl(), QUrl::fromLocalFile("/photos/tall.jpg"));

    compose->addPhotoAction();
    QVERIFY(s.app.alerts.tap("選擇照片"));
    // An empty answer means the user cancelled: the earlier photo stays and no alert appears.
    QVERIFY(s.app.photos.answer({})); // cancelled: the photo stays
    QVERIFY(compose->hasPhoto());
    QVERIFY(s.app.alerts.shown.isEmpty());
}

// The reply screen's first row is the message itself; the replies follow it. Its request body
// carries only the msgID.
void TestBoard::replyListAcceptsNinetyAndDeletesOwnReply()
{
    ReplyScreen s;
    QAbstractItemModelTester tester(s.replies->messages());
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("getBoardReplyMsgList"));
    QCOMPARE(s.app.transport.sent.back().body(), QJsonObject({{"msgID", "M5"}}));
    // The message row shows no newest reply and no menu.
    QCOMPARE(role(*s.replies, 0, Role::NewestReplyTitleRole).toString(), QString());
    QVERIFY(!role(*s.replies, 0, Role::ShowsMenuRole).toBool());

    QJsonObject own = message(61, "E10001");
    own.insert("remsgID", "R0061");
    // "90" with a non-empty list is accepted as a normal answer; replyTotal becomes 2, the number
    // of replies received.
    s.answer({{"returnCode", "90"},
              {"returnMsg", "OK"},
              {"boardReplyMsgList", QJsonArray{message(60), own}}});
    QVERIFY(s.app.alerts.shown.isEmpty());
    QCOMPARE(s.replies->message().value("replyTotal").toInt(), 2);
    QCOMPARE(s.replies->messages()->rowCount(), 3);
    // Only the logged-in user's own reply, at row 2, offers a menu.
    QVERIFY(!role(*s.replies, 1, Role::ShowsMenuRole).toBool());
    QVERIFY(role(*s.replies, 2, Role::ShowsMenuRole).toBool());

    s.replies->menuAction(1); // another's reply: nothing
    QVERIFY(s.app.alerts.shown.isEmpty());
    s.replies->menuAction(2);
    QCOMPARE(s.app.alerts.shown[0].title, QString("刪除留言"));
    QVERIFY(s.app.alerts.tap("刪除"));
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("deleteBoardReplyMsg"));
    // A reply is deleted by its "remsgID", not by its msgID.
    QCOMPARE(s.app.transport.sent.back().body(),
             QJsonObject({{"remsgID", "R0061"}, {"userID", "E10001"}}));
    s.answer(ok("回覆已刪除"));
    QCOMPARE(s.app.alerts.shown[0].title, QString("已刪除留言"));
    QVERIFY(s.app.alerts.tap("確定"));
    QCOMPARE(s.replies->messages()->rowCount(), 2);

    // A failed reload says so and leaves the replies empty.
    s.replies->headerRefresh();
    s.app.transport.reply(ScriptedTransport::raw("<html>oops</html>", 500));
    drainEvents();
    QCOMPARE(s.app.alerts.shown[0].title, QString("無法取得資料"));
    QCOMPARE(s.replies->messages()->rowCount(), 1);
}

// Adding a message pushes a compose screen; a successful post, once confirmed, pops it and
// restarts the list from "0" with no rows.
void TestBoard::newMessagePostsAndRefreshesList()
{
    MessageList s;
    s.answer(page(3, 3));
    const int layers = s.app.navigator.layerCount();
    s.list->addMessageAction();
    QCOMPARE(s.app.navigator.layerCount(), layers + 1);
    auto *add = qobject_cast<board::AddBoardMessageViewController *>(s.app.navigator.top());
    QVERIFY(add);
    add->compose()->setText("新留言");
    add->sendAction();
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("addBoardMsg"));
    QCOMPARE(s.app.transport.sent.back().body(), QJsonObject({{"boardID", "B002"},
                                                              {"userID", "E10001"},
                                                              {"postContent", "新留言"},
                                                              {"postPhoto", ""}}));
    s.answer(ok("留言已新增"));
    QCOMPARE(s.app.alerts.shown[0].title, QString("新增成功"));
    QVERIFY(s.app.alerts.tap("確定"));
    drainEvents();
    QCOMPARE(s.app.navigator.layerCount(), layers);
    // The list starts over.
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("getBoardMsgList"));
    QCOMPARE(s.lastStartRow(), QString("0"));
    QCOMPARE(s.list->messages()->rowCount(), 0);

    // Closing leaves without posting.
    s.list->addMessageAction();
    const size_t sent = s.app.transport.sent.size();
    qobject_cast<board::AddBoardMessageViewController *>(s.app.navigator.top())->closeAction();
    drainEvents();
    QCOMPARE(s.app.navigator.layerCount(), layers);
    QCOMPARE(s.app.transport.sent.size(), sent);
}

// Runs the board tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
