// Order screens that need a reference list not yet in memory: the waiting card while
// it comes, Back at any time, and nothing from a reply that comes too late.
#include "OrderFlow.h"
#include "order/ListWait.h"

#include <QPointer>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// The index of the newest unanswered request of that operation, or -1.
int pending(const OrderFlow &flow, const QString &apiName)
{
    // The search runs backwards and skips answered requests, so with several waiting calls of one
    // API the newest is returned.
    const auto &sent = flow.app.transport.sent;
    for (int i = int(sent.size()) - 1; i >= 0; --i)
        if (!sent[size_t(i)].answered && sent[size_t(i)].apiName() == apiName)
            return i;
    return -1;
}

// Answers the held request of that list with what the flow would have answered.
bool answerHeld(OrderFlow &flow, const QString &apiName, const platform::HttpExchange &answer)
{
    const int index = pending(flow, apiName);
    // Returning false makes the caller's QVERIFY fail when the screen never asked for the list.
    if (index < 0)
        return false;
    flow.app.transport.reply(answer, index);
    // settle runs the flow's handling of the reply before the caller checks anything.
    flow.settle();
    return true;
}

QString rowValue(const order::OrderHeaderViewController &header, const char *key)
{
    const order::OrderTableStruct *row = header.row(QString::fromLatin1(key));
    // A marker no real subtitle equals, so a missing row fails a comparison instead of matching an
    // empty value.
    return row ? row->subTitle : QStringLiteral("(no row)");
}

const QString waitingText = QStringLiteral("讀取資料中…");

} // namespace

class TestListWait : public QObject
{
    Q_OBJECT

private slots:
    void cardWhileListComes_data();
    void cardWhileListComes();
    void backWhileListComes_data();
    void backWhileListComes();
    void coveredScreenGoesOnWhenShownAgain();
    void screenWaitingOnOtherWorkKeepsBackBlocked();
    void warmedUpListsNeedNoRequest();
};

void TestListWait::cardWhileListComes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tappedRow"); // -1: the screen needs the list as it opens
    QTest::addColumn<QString>("pickerTitle");
    QTest::addColumn<QString>("rowKey");
    QTest::addColumn<QString>("expected");

    // With -1 the header needs the list as it opens, and the named row is filled from the reply.
    // The other rows tap row 2 or 5, which waits for the list and then opens a picker with the
    // given title.
    QTest::newRow("order types, on opening") << "orderTypeList" << -1 << QString() << "orderType"
                                             << "一般訂單";
    QTest::newRow("shipping points, on opening") << "getTvstzList" << -1 << QString() << "tvstz"
                                                 << "台北廠";
    QTest::newRow("transport modes, for the picker")
        << "transportList" << 2 << "選擇車船別" << QString() << QString();
    QTest::newRow("delivery methods, for the picker")
        << "inco1List" << 5 << "選擇交貨方式" << QString() << QString();
}

void TestListWait::cardWhileListComes()
{
    QFETCH(QString, list);
    QFETCH(int, tappedRow);
    QFETCH(QString, pickerTitle);
    QFETCH(QString, rowKey);
    QFETCH(QString, expected);

    OrderFlow flow;
    // The canned answer is taken out of the flow, so this list's request stays unanswered until
    // answerHeld sends it.
    const platform::HttpExchange answer = flow.answers.take(list);
    order::OrderHeaderViewController *header = flow.openHeader();
    QVERIFY(header);
    if (tappedRow >= 0) {
        // Before the tap there is no card: the picker list is asked for only when its row is
        // tapped.
        QVERIFY(!flow.app.progress.isShown());
        header->selectRow(tappedRow);
        flow.settle();
    }
    QVERIFY(flow.app.progress.isShown());
    QCOMPARE(flow.app.progress.lastMessage, waitingText);
    QCOMPARE(flow.app.progress.lastBack, platform::Progress::Back::Allowed);
    // No picker opens before its list has arrived.
    QVERIFY(flow.app.pickers.wheels.isEmpty());
    if (!rowKey.isEmpty())
        QVERIFY(rowValue(*header, qPrintable(rowKey)) != expected);

    QVERIFY(answerHeld(flow, list, answer));
    QVERIFY(!flow.app.progress.isShown());
    QVERIFY(flow.app.alerts.shown.isEmpty());
    // Waiting makes no second request for the same list.
    QCOMPARE(flow.requests(list), 1);
    if (!rowKey.isEmpty())
        QCOMPARE(rowValue(*header, qPrintable(rowKey)), expected);
    if (!pickerTitle.isEmpty()) {
        QCOMPARE(flow.app.pickers.wheels.size(), 1);
        QCOMPARE(flow.app.pickers.wheels.last().title, pickerTitle);
    }
}

void TestListWait::backWhileListComes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tappedRow");
    QTest::addColumn<bool>("goodReply");

    QTest::newRow("order types, then the list") << "orderTypeList" << -1 << true;
    QTest::newRow("order types, then a failure") << "orderTypeList" << -1 << false;
    QTest::newRow("transport picker, then the list") << "transportList" << 2 << true;
    // A failure would say "資料錯誤請稍候再試" to a screen that is still there.
    QTest::newRow("transport picker, then a failure") << "transportList" << 2 << false;
}

void TestListWait::backWhileListComes()
{
    QFETCH(QString, list);
    QFETCH(int, tappedRow);
    QFETCH(bool, goodReply);

    OrderFlow flow;
    const platform::HttpExchange answer = flow.answers.take(list);
    QPointer<order::OrderHeaderViewController> header = flow.openHeader();
    QVERIFY(header);
    // The screen below the header, or nullptr; after Back it must be on top.
    platform::ViewController *types = flow.app.navigator.visibleStack().value(1);
    if (tappedRow >= 0) {
        header->selectRow(tappedRow);
        flow.settle();
    }
    QVERIFY(flow.app.progress.isShown());

    // Back leaves at once, and the card goes with the screen.
    flow.app.navigator.pop();
    QCOMPARE(flow.app.navigator.top(), types);
    QVERIFY(!flow.app.progress.isShown());
    // Snapshot taken after Back, so the late reply can be shown to change nothing.
    const int alerts = int(flow.app.alerts.shown.size());
    const int layers = flow.app.navigator.layerCount();
    const QList<platform::ViewController *> stack = flow.app.navigator.visibleStack();

    QVERIFY(answerHeld(flow, list,
                       goodReply ? answer : ScriptedTransport::failure("connection reset")));
    // The QPointer is null because Back destroyed the header before its reply came.
    QVERIFY(!header);
    QCOMPARE(int(flow.app.alerts.shown.size()), alerts);
    QVERIFY(flow.app.pickers.wheels.isEmpty());
    QVERIFY(!flow.app.progress.isShown());
    QCOMPARE(flow.app.navigator.layerCount(), layers);
    QCOMPARE(flow.app.navigator.visibleStack(), stack);
    // A good list is kept for the next screen all the same.
    QCOMPARE(flow.app.context->referenceLists().isFetching(context::ReferenceListKind::OrderType),
             false);
    // Only the order-type list is checked for being kept, and it is kept only from a good reply.
    if (list == "orderTypeList")
        QCOMPARE(flow.app.context->referenceLists().orderTypeList().has_value(), goodReply);
}

void TestListWait::coveredScreenGoesOnWhenShownAgain()
{
    OrderFlow flow;
    const platform::HttpExchange answer = flow.answers.take("transportList");
    order::OrderHeaderViewController *header = flow.openHeader();
    QVERIFY(header);
    header->selectRow(2);
    flow.settle();
    QVERIFY(flow.app.progress.isShown());

    // Something else comes in front before the list does.
    flow.app.navigator.push(std::make_unique<HomeStandIn>());
    // Covering the screen hides its card.
    QVERIFY(!flow.app.progress.isShown());
    QVERIFY(answerHeld(flow, "transportList", answer));
    // The list arrives while the header is covered, so no picker opens yet.
    QVERIFY(flow.app.pickers.wheels.isEmpty());

    // Uncovering the header makes it go on with the list already received and open the picker.
    flow.app.navigator.pop();
    QCOMPARE(flow.app.navigator.top(), header);
    QCOMPARE(flow.app.pickers.wheels.size(), 1);
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇車船別"));
    QVERIFY(!flow.app.progress.isShown());
}

void TestListWait::screenWaitingOnOtherWorkKeepsBackBlocked()
{
    // The credit query of the header blocks Back while it runs, also when the order
    // types are awaited at the same time; once it is over, the card stays for the list.
    OrderFlow flow;
    const platform::HttpExchange types = flow.answers.take("orderTypeList");
    const platform::HttpExchange credit = flow.answers.take("ZBAPI_GET_CUSTOMER_CREDIT");
    order::OrderHeaderViewController *header = flow.openHeader();
    QVERIFY(header);
    QVERIFY(flow.app.progress.isShown());
    QCOMPARE(flow.app.progress.lastMessage, QString("查詢信用額度中…"));
    // The credit query shows its own message, with Back blocked.
    QCOMPARE(flow.app.progress.lastBack, platform::Progress::Back::Blocked);

    QVERIFY(answerHeld(flow, "ZBAPI_GET_CUSTOMER_CREDIT", credit));
    // Once the credit reply is in, the card stays for the list, with the waiting text and Back
    // allowed again.
    QVERIFY(flow.app.progress.isShown());
    QCOMPARE(flow.app.progress.lastMessage, waitingText);
    QCOMPARE(flow.app.progress.lastBack, platform::Progress::Back::Allowed);

    QVERIFY(answerHeld(flow, "orderTypeList", types));
    QVERIFY(!flow.app.progress.isShown());
    QCOMPARE(rowValue(*header, "orderType"), QString("一般訂單"));
}

void TestListWait::warmedUpListsNeedNoRequest()
{
    OrderFlow flow;
    // Warm-up asks for the reference lists ahead of any screen.
    flow.app.context->referenceLists().warmUpReferenceLists();
    flow.settle();
    const int sent = int(flow.app.transport.sent.size());
    QCOMPARE(sent, 6);
    QVERIFY(flow.openItems());
    // Each list is still counted once, the warm-up's request, so the order screens use the kept
    // lists without asking again.
    for (const char *list : {"orderTypeList", "transportList", "inco1List", "getTvstzList"})
        QCOMPARE(flow.requests(list), 1);
}

QTEST_GUILESS_MAIN(TestListWait)
#include "tst_list_wait.moc"
