// Keys and pointers as a person uses them, in a real window against kova-gateway: one
// key press answers one alert, Tab and the arrows reach every control, Enter ends a
// form, the pickers keep to their bounds, lists page by the wheel, the cart's swipe
// can be taken back, and nothing moves under a pointer on its way to a control. Then
// a whole order from login to SAP's numbers with the keyboard alone.
#include "BrokerProcess.h"
#include "UiHarness.h"
#include "context/AppContext.h"
#include "context/PushReceiver.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"

#include <QPointingDevice>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <map>

using namespace kova;
using namespace kova::test;

namespace {
// Fails the test when a mouse, touch or wheel event reaches the window.
class NoPointerEvents : public QObject
{
public:
    // The window must outlive this object, since the destructor removes the filter from it. In the
    // road test the filter is declared after the harness and so is destroyed first.
    explicit NoPointerEvents(QObject *window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~NoPointerEvents() override { m_window->removeEventFilter(this); }
    // Number of pointer events seen; the road test expects it to stay 0.
    int seen = 0;

protected:
    // Only counts: returning false lets every event go on to the window, so the check is made once
    // at the end rather than when the event arrives.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            ++seen;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QObject *m_window;
};
} // namespace

// Most cases run as rows of keyboardRows, each with a fresh harness logged in on the home screen.
// keyboardOnlyOrderRoad runs on its own and starts from the login screen.
class TestUiKeys : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row and before the road test, so each of them runs under failOnWarnings.
    void init() { UiHarness::failOnWarnings(); }
    void keyboardRows_data();
    void keyboardRows();
    void keyboardOnlyOrderRoad();

private:
    using Scenario = void (TestUiKeys::*)(UiHarness &);
    // Names in the data rows' scenario column map to the member functions below; keyboardRows
    // calls the one named.
    static const std::map<QString, Scenario> &scenarios();

    // Each scenario starts logged in as demo on the home screen.
    void quantityAlertAnswersOnce(UiHarness &ui);
    void modifyBelowDeliveredAnswersOnce(UiHarness &ui);
    void modifyNotANumberAnswersOnce(UiHarness &ui);
    // Needs the push broker, as does noticeKeepsLoadedPages; the data rows set this.
    void twoNoticesTwoKeys(UiHarness &ui);
    void historyPickFromConfirmationTakesTyping(UiHarness &ui);
    void tabReachesHeaderRows(UiHarness &ui);
    void tabReachesItemRows(UiHarness &ui);
    void enterInLastEntryFieldAddsToCart(UiHarness &ui);
    void pickListRowsAfterEnterInSearch(UiHarness &ui);
    void loginFieldTakesTypingAfterLogout(UiHarness &ui);
    void datePickerStopsAtToday(UiHarness &ui);
    void recipientRowsShowTheirMarks(UiHarness &ui);
    void wheelLoadsOlderNotices(UiHarness &ui);
    void noticeKeepsLoadedPages(UiHarness &ui);
    void cartSwipeCanBeTakenBack(UiHarness &ui);
    void copiesRowMovesNothingUnderThePointer(UiHarness &ui);

    // Helpers that walk there by taps; each returns false when a step did not come.
    static bool openHeader(UiHarness &ui, const QString &kunnr);
    // Returns the items screen, or null when any step on the way failed or the screen is not on
    // top.
    static order::OrderItemsViewController *openItems(UiHarness &ui, const QString &kunnr);
    static bool pickMaterial(UiHarness &ui);
    static bool placeOrder(UiHarness &ui);
    static bool openOrderDetail(UiHarness &ui, const QString &vbeln);
    static bool addContractItemToCart(UiHarness &ui);
    // The objectNames the keyboard lands on with each Tab, up to `presses` of them.
    static QStringList tabStops(UiHarness &ui, int presses);
    // Empty when nothing has the keyboard or no item on the way up has an objectName.
    static QString focusedName(UiHarness &ui);
    static QString noticeTitle(UiHarness &ui, int index);
    // Drags `item` left by `dx` pixels with the mouse, starting near its right edge.
    static void swipeLeft(UiHarness &ui, QQuickItem *item, int dx);
};

// Built once on first use. at() in keyboardRows throws std::out_of_range when a row names a
// scenario missing here, so the two lists must be kept in step.
const std::map<QString, TestUiKeys::Scenario> &TestUiKeys::scenarios()
{
    static const std::map<QString, Scenario> all{
        {"quantity alert", &TestUiKeys::quantityAlertAnswersOnce},
        {"modify below delivered", &TestUiKeys::modifyBelowDeliveredAnswersOnce},
        {"modify not a number", &TestUiKeys::modifyNotANumberAnswersOnce},
        {"two notices", &TestUiKeys::twoNoticesTwoKeys},
        {"history pick from confirmation", &TestUiKeys::historyPickFromConfirmationTakesTyping},
        {"tab header rows", &TestUiKeys::tabReachesHeaderRows},
        {"tab item rows", &TestUiKeys::tabReachesItemRows},
        {"enter in last entry field", &TestUiKeys::enterInLastEntryFieldAddsToCart},
        {"pick list after enter", &TestUiKeys::pickListRowsAfterEnterInSearch},
        {"login after logout", &TestUiKeys::loginFieldTakesTypingAfterLogout},
        {"date picker maximum", &TestUiKeys::datePickerStopsAtToday},
        {"recipient marks", &TestUiKeys::recipientRowsShowTheirMarks},
        {"wheel loads notices", &TestUiKeys::wheelLoadsOlderNotices},
        {"notice keeps pages", &TestUiKeys::noticeKeepsLoadedPages},
        {"cart swipe and undo", &TestUiKeys::cartSwipeCanBeTakenBack},
        {"copies row", &TestUiKeys::copiesRowMovesNothingUnderThePointer},
    };
    return all;
}

void TestUiKeys::keyboardRows_data()
{
    QTest::addColumn<QString>("scenario");
    // True for the rows whose scenario waits for notices; these need a push broker started beside
    // the gateway.
    QTest::addColumn<bool>("pushBroker");
    QTest::newRow("Enter in the quantity alert shows the credit refusal")
        << "quantity alert" << false;
    QTest::newRow("Enter in 修改开单 below the delivered quantity shows the refusal")
        << "modify below delivered" << false;
    QTest::newRow("Enter in 修改开单 with a non-number shows the refusal")
        << "modify not a number" << false;
    QTest::newRow("a notice behind a text alert, and two notices, need a key each")
        << "two notices" << true;
    QTest::newRow("the customer pick opened after 訂單查詢 takes typing")
        << "history pick from confirmation" << false;
    QTest::newRow("Tab reaches the rows of 一般訂單") << "tab header rows" << false;
    QTest::newRow("Tab reaches the rows of 訂購品項") << "tab item rows" << false;
    QTest::newRow("Enter in the last field of 加入購物車 adds to the cart")
        << "enter in last entry field" << false;
    QTest::newRow("Down and Enter reach the rows after Enter in the search field")
        << "pick list after enter" << false;
    QTest::newRow("after logout typing goes into the user field") << "login after logout" << false;
    QTest::newRow("the 查詢時間 picker offers nothing after today")
        << "date picker maximum" << false;
    QTest::newRow("選擇人員 marks radio and check rows before any is chosen")
        << "recipient marks" << false;
    QTest::newRow("wheeling to the end of 通知 loads older notices")
        << "wheel loads notices" << false;
    QTest::newRow("a notice arriving keeps the loaded pages") << "notice keeps pages" << true;
    QTest::newRow("a partial swipe shows 刪除, a full one deletes, 復原 brings it back")
        << "cart swipe and undo" << false;
    QTest::newRow("choosing 2 copies moves nothing under the pointer") << "copies row" << false;
}

void TestUiKeys::keyboardRows()
{
    QFETCH(QString, scenario);
    QFETCH(bool, pushBroker);
    // With a broker, the harness gets extra arguments for its gateway. The broker is built from
    // that gateway's broker config and URL before the harness starts, so it is up when the app
    // logs in.
    std::unique_ptr<UiHarness> ui =
        std::make_unique<UiHarness>(pushBroker ? QStringList{"--push-broker", "0"} : QStringList{});
    std::unique_ptr<BrokerProcess> broker;
    if (pushBroker) {
        broker = std::make_unique<BrokerProcess>(ui->gateway().pushBrokerConfig(),
                                                 ui->gateway().pushBrokerUrl());
        QVERIFY2(broker->isRunning(), qPrintable(broker->errorString()));
    }
    QVERIFY2(ui->start(), qPrintable(ui->error()));
    QVERIFY(ui->login());
    QTRY_COMPARE(ui->barTitle(), QString("科瓦"));
    // Rows with notices also wait up to 20 s for the app's push connection, so a notice the
    // scenario sends has a way to arrive. Then the named member function runs with the harness.
    // The broker and harness are destroyed when the row returns, broker first.
    if (pushBroker)
        QTRY_VERIFY_WITH_TIMEOUT(ui->runtime().push().isConnected(), 20'000);
    (this->*scenarios().at(scenario))(*ui);
}

// --- helpers ---------------------------------------------------------------------------

bool TestUiKeys::openHeader(UiHarness &ui, const QString &kunnr)
{
    // After typing kunnr the helper waits until selectRow_1 is gone. The list has then narrowed to
    // one row, and selectRow_0 is the customer asked for rather than the first of the unfiltered
    // list.
    if (!ui.tapText(QStringLiteral("訂單創建")) || !ui.waitIdle() ||
        !ui.tap(QStringLiteral("normalView")) || !ui.type(QStringLiteral("searchField"), kunnr) ||
        !QTest::qWaitFor([&] { return !ui.find(QStringLiteral("selectRow_1"), 0); }) ||
        !ui.tap(QStringLiteral("selectRow_0")))
        return false;
    const bool there = QTest::qWaitFor([&] { return ui.barTitle() == QStringLiteral("一般訂單"); });
    // The header counts as open once the title reads 一般訂單, the app is idle and orderRow_tvstz has
    // appeared within 10 s.
    return there && ui.waitIdle() && ui.find(QStringLiteral("orderRow_tvstz"), 10'000);
}

order::OrderItemsViewController *TestUiKeys::openItems(UiHarness &ui, const QString &kunnr)
{
    // The header is filled with 工地 as its delivery place before going on to the items.
    if (!openHeader(ui, kunnr) || !ui.fillOrderHeader(QStringLiteral("工地")) ||
        !ui.tap(QStringLiteral("nextButton")))
        return nullptr;
    // waitIdle and settle run even when the screen did not come, so the null return is the only
    // sign of failure.
    auto *items = ui.topScreen<order::OrderItemsViewController>();
    ui.waitIdle();
    ui.settle();
    return items;
}

bool TestUiKeys::pickMaterial(UiHarness &ui)
{
    // Takes the first material of the pick list. The step is done once the row shows a value and
    // no progress is shown, so the next step starts with the material loaded.
    if (!ui.tap(QStringLiteral("orderRow_itemNo")) || !ui.tap(QStringLiteral("selectRow_0")))
        return false;
    return QTest::qWaitFor([&] {
        const QQuickItem *row = ui.find(QStringLiteral("orderRow_itemNo"), 0);
        return row && !row->property("valueText").toString().isEmpty() &&
               !ui.runtime().progress().isShown();
    });
}

// A normal order of one tonne for 宏達, placed: the confirmation shows SAP's answer.
bool TestUiKeys::placeOrder(UiHarness &ui)
{
    // Goes through openItems and pickMaterial, then types 1 into the quantity alert.
    if (!openItems(ui, QStringLiteral("0000100001")) || !pickMaterial(ui) ||
        !ui.tap(QStringLiteral("orderRow_orderNumber")) || !ui.find(QStringLiteral("alertField")))
        return false;
    ui.typeKeys(QStringLiteral("1"));
    // The quantity is confirmed with the alert's 確定 button rather than a key. The order then goes
    // from the items screen through the confirmation.
    if (!ui.tap(QStringLiteral("alertButton_確定")) || !ui.waitGone(QStringLiteral("alertBox")) ||
        !ui.tap(QStringLiteral("orderButton")) ||
        !ui.topScreen<order::OrderConfirmViewController>() ||
        !ui.tap(QStringLiteral("confirmButton")))
        return false;
    // Placed means the first status row appeared within 20 s and orderQueryButton is on screen;
    // several scenarios start from here.
    return ui.waitIdle() && ui.find(QStringLiteral("statusRow_0"), 20'000) &&
           ui.find(QStringLiteral("orderQueryButton"));
}

bool TestUiKeys::openOrderDetail(UiHarness &ui, const QString &vbeln)
{
    // Queries the history by order number vbeln, typed on the keyboard and sent with Return, then
    // opens the first result row. Returns true once its detail with modifyOrderButton is shown and
    // the app is idle.
    if (!ui.tap(QStringLiteral("functionRow_訂單查詢")) || !ui.waitIdle() ||
        !ui.tap(QStringLiteral("queryByOrderNumber")))
        return false;
    ui.typeKeys(vbeln);
    ui.key(Qt::Key_Return);
    if (!ui.waitIdle() || !ui.find(QStringLiteral("historyRow_0")) ||
        !ui.tap(QStringLiteral("historyRow_0")) || !ui.find(QStringLiteral("modifyOrderButton")))
        return false;
    return ui.waitIdle();
}

// One contract item of 宏達's first contract in the cart; the cart is open beside the
// contract list afterwards.
bool TestUiKeys::addContractItemToCart(UiHarness &ui)
{
    // The same walk as the kept-cart test's helper, with quantity 2. Here the cart panel is left
    // open, and cartCell_0 must be in it.
    if (!ui.tapText(QStringLiteral("訂單創建")) || !ui.waitIdle() ||
        !ui.tap(QStringLiteral("contractView")) ||
        !ui.type(QStringLiteral("searchField"), QStringLiteral("0000100001")) ||
        !ui.tap(QStringLiteral("selectRow_0")) || !ui.topScreen<order::ContractViewController>() ||
        !ui.waitIdle() || !ui.tap(QStringLiteral("contractRow_0")) ||
        !ui.topScreen<order::ContractItemsViewController>() || !ui.waitIdle() ||
        !ui.tap(QStringLiteral("itemRow_0")) ||
        !ui.topScreen<order::EnterOrderInfoViewController>())
        return false;
    ui.settle();
    if (!ui.tap(QStringLiteral("orderTypeButton")) || !ui.find(QStringLiteral("pickerWheel")))
        return false;
    ui.key(Qt::Key_Return);
    if (!ui.waitGone(QStringLiteral("pickerSheet")) || !ui.tap(QStringLiteral("itemAmtTextField")))
        return false;
    ui.typeKeys(QStringLiteral("2"));
    if (!ui.tap(QStringLiteral("preDeliveryLocation")))
        return false;
    ui.typeKeys(QStringLiteral("工地"));
    return ui.tap(QStringLiteral("addToCartButton")) &&
           QTest::qWaitFor([&] { return ui.runtime().navigator().isRightPanelOpen(); }) &&
           ui.find(QStringLiteral("cartCell_0"));
}

QString TestUiKeys::focusedName(UiHarness &ui)
{
    // The focused control, or the nearest named item around it (a field inside a row).
    for (QQuickItem *i = ui.window()->activeFocusItem(); i; i = i->parentItem())
        if (!i->objectName().isEmpty())
            return i->objectName();
    return QString();
}

// Each entry is the name after one more Tab, so entry 0 is where the first Tab lands. An empty
// entry means focus reached something with no named ancestor. With 5 presses the list always has 5
// entries, duplicates included.
QStringList TestUiKeys::tabStops(UiHarness &ui, int presses)
{
    QStringList stops;
    for (int i = 0; i < presses; ++i) {
        ui.key(Qt::Key_Tab);
        stops << focusedName(ui);
    }
    return stops;
}

// Text of notice `index`. It is empty when the list, that cell or its contentText is not found.
// The scroll loop in noticeKeepsLoadedPages reads that as "not back at the top yet".
QString TestUiKeys::noticeTitle(UiHarness &ui, int index)
{
    QQuickItem *list = ui.find(QStringLiteral("pushList"), 0);
    QQuickItem *cell =
        list ? UiHarness::findWithin(list, QStringLiteral("pushCell_%1").arg(index)) : nullptr;
    QQuickItem *text = cell ? UiHarness::findWithin(cell, QStringLiteral("contentText")) : nullptr;
    return text ? text->property("text").toString() : QString();
}

// Polish is awaited first so that width and height are those on screen.
void TestUiKeys::swipeLeft(UiHarness &ui, QQuickItem *item, int dx)
{
    (void)QQuickTest::qWaitForPolish(ui.window());
    // Starts 20 px inside the right edge and halfway down, in the scene coordinates that the
    // window's mouse events use.
    const QPoint from = item->mapToScene(QPointF(item->width() - 20, item->height() / 2)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 15;
    // Fifteen moves, 16 ms apart. Step i is dx*i/15 in integers, so for dx 200 the first move is
    // 13 px and the last exactly 200, matching the release point.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(ui.window(), from - QPoint(dx * i / steps, 0), 16);
    QTest::mouseRelease(ui.window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(dx, 0), 16);
    ui.settle();
}

// --- the rows ----------------------------------------------------------------------------

void TestUiKeys::quantityAlertAnswersOnce(UiHarness &ui)
{
    // 大興 has little credit left: 100 of anything is refused, and the refusal stays
    // until a key of its own answers it.
    QVERIFY(openItems(ui, "0000100002"));
    // 0000100002 is the customer whose credit is short, per the comment above.
    QVERIFY(pickMaterial(ui));
    QVERIFY(ui.tap("orderRow_orderNumber"));
    QVERIFY(ui.find("alertField"));
    QCOMPARE(ui.textOf("alertTitle"), QString("請輸入下單數量"));
    ui.typeKeys("100");
    ui.key(Qt::Key_Return);
    // QTRY waits for the refusal to replace the quantity title. After settle it is read again with
    // no wait, which proves the Enter that sent 100 did not also close the refusal.
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("已超過信用額度，無法在下單"));
    ui.settle();
    QCOMPARE(ui.textOf("alertTitle", 0), QString("已超過信用額度，無法在下單"));
    // A second Return answers the refusal.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
}

void TestUiKeys::modifyBelowDeliveredAnswersOnce(UiHarness &ui)
{
    // 0010000002: 45 ordered, 20 delivered.
    QVERIFY(openOrderDetail(ui, "0010000002"));
    QVERIFY(ui.tap("modifyOrderButton"));
    QVERIFY(ui.find("alertField"));
    // Ctrl+A selects the current quantity, so the typed text replaces it rather than adding to it.
    ui.key(Qt::Key_A, Qt::ControlModifier);
    // 19.9 is just under the 20 delivered.
    ui.typeKeys("19.9");
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("开单數量不能低于已发数量"));
    ui.settle();
    QCOMPARE(ui.textOf("alertTitle", 0), QString("开单數量不能低于已发数量"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
}

void TestUiKeys::modifyNotANumberAnswersOnce(UiHarness &ui)
{
    QVERIFY(openOrderDetail(ui, "0010000002"));
    QVERIFY(ui.tap("modifyOrderButton"));
    QVERIFY(ui.find("alertField"));
    ui.key(Qt::Key_A, Qt::ControlModifier);
    // A trailing letter makes the quantity unreadable.
    ui.typeKeys("20t");
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("無法辨識數字"));
    ui.settle();
    QCOMPARE(ui.textOf("alertMessage", 0), QString("請輸入數字"));
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("alertBox"));
    // Zero change requests: the unreadable quantity never left the app.
    QCOMPARE(ui.gateway().requestCount("ZSD_CHANGE_ORDER"), 0);
}

void TestUiKeys::twoNoticesTwoKeys(UiHarness &ui)
{
    int received = 0;
    // Counts each notice the app receives. The receiver is the connection's context, so the
    // counting ends with the receiver.
    QObject::connect(&ui.runtime().context().pushReceiver(), &context::PushReceiver::noticeReceived,
                     &ui.runtime().context().pushReceiver(), [&received] { ++received; });
    // A notice that comes while a text alert is open waits behind it: the Enter that
    // answers the text leaves the notice showing.
    QVERIFY(openHeader(ui, "0000100001"));
    QVERIFY(ui.tap("orderRow_ysdd"));
    QVERIFY(ui.find("alertField"));
    const QString first = "訂單 0010000001 已出貨 5";
    // An empty result from sendPush fails the test.
    QVERIFY(!ui.gateway().sendPush("demo", first).isEmpty());
    // Waits for the notice to arrive while the text alert is still open, so the notice is queued
    // behind it.
    QTRY_COMPARE_WITH_TIMEOUT(received, 1, 20'000);
    ui.typeKeys("台中港");
    ui.key(Qt::Key_Return);
    // The Enter answered the text alert, and the waiting notice took its place. Reading it again
    // after settle shows that same Enter did not also dismiss the notice.
    QTRY_COMPARE(ui.textOf("alertMessage", 100), first);
    ui.settle();
    QCOMPARE(ui.textOf("alertMessage", 0), first);
    // The text alert's answer was still applied to the row.
    QTRY_COMPARE(ui.find("orderRow_ysdd")->property("valueText").toString(), QString("台中港"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));

    // Two that come together: one Enter each.
    const QString second = "訂單 0010000002 已出貨 8";
    const QString third = "訂單 0010000003 已出貨 9";
    QVERIFY(!ui.gateway().sendPush("demo", second).isEmpty());
    QVERIFY(!ui.gateway().sendPush("demo", third).isEmpty());
    // received is cumulative: the 1 from before plus the two new notices.
    QTRY_COMPARE_WITH_TIMEOUT(received, 3, 20'000);
    QVERIFY(ui.find("alertBox"));
    const QString shownFirst = ui.textOf("alertMessage");
    // Either notice may be shown first; the next one must be the other.
    QVERIFY(shownFirst == second || shownFirst == third);
    ui.key(Qt::Key_Return);
    ui.settle();
    // After one Return a box is still there within 1 s: the second notice.
    QVERIFY(ui.find("alertBox", 1000));
    QCOMPARE(ui.textOf("alertMessage"), shownFirst == second ? third : second);
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
}

void TestUiKeys::historyPickFromConfirmationTakesTyping(UiHarness &ui)
{
    // Starts from a placed order's confirmation, then goes to the history through
    // orderQueryButton.
    QVERIFY(placeOrder(ui));
    QVERIFY(ui.tap("orderQueryButton"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.barTitle(), QString("訂單查詢"), 10'000);
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("queryTypeInfoTextField"));
    QVERIFY(ui.find("searchField"));
    ui.settle();
    // Typed with no tap on the search field, so the pick list must hold the keyboard once it
    // opens.
    ui.typeKeys("永信");
    QTRY_COMPARE(ui.textOf("searchField"), QString("永信"));
    QVERIFY(ui.find("selectRow_0"));
    // 永信 narrows the list to one row.
    QVERIFY(!ui.find("selectRow_1", 200));
}

void TestUiKeys::tabReachesHeaderRows(UiHarness &ui)
{
    QVERIFY(openHeader(ui, "0000100001"));
    // From the bar's back button into the rows, before the button below them and the tabs.
    const QStringList stops = tabStops(ui, 5);
    // Index of the first stop starting with prefix, or stops.size() when none does, so a control
    // never reached counts as after everything. Example: stops backButton, orderRow_a, orderRow_b,
    // orderRow_c, orderRow_d give 1 for orderRow_ and 5 for nextButton and tab_, and the check
    // passes. With no row at all, both sides are 5 and it fails.
    const auto firstOf = [&](const QString &prefix) {
        const auto it = std::find_if(stops.begin(), stops.end(),
                                     [&](const QString &s) { return s.startsWith(prefix); });
        return it == stops.end() ? int(stops.size()) : int(it - stops.begin());
    };
    QVERIFY2(firstOf("orderRow_") < firstOf("nextButton") && firstOf("orderRow_") < firstOf("tab_"),
             qPrintable(stops.join(", ")));
    QStringList rows = stops.filter("orderRow_");
    // At least two different rows within five Tabs. removeDuplicates returns how many entries it
    // removed, so 0 means no row was visited twice.
    QVERIFY2(rows.size() >= 2 && rows.removeDuplicates() == 0, qPrintable(stops.join(", ")));
    // Enter on a focused row does what a tap does: the transport wheel opens.
    for (int i = 0; i < 40 && focusedName(ui) != "orderRow_transType"; ++i)
        ui.key(Qt::Key_Tab);
    // Focus is reached by up to 40 more Tabs. If orderRow_transType never got focus, this Return
    // lands elsewhere and the wheel check below fails.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Escape);
    // Escape closes the wheel without a choice.
    QVERIFY(ui.waitGone("pickerSheet"));
    // The keyboard is back on the row it left.
    QCOMPARE(focusedName(ui), QString("orderRow_transType"));
}

void TestUiKeys::tabReachesItemRows(UiHarness &ui)
{
    QVERIFY(openItems(ui, "0000100001"));
    // Twelve Tabs must reach the material row, copyOrderRow and noticeSwitch.
    const QStringList stops = tabStops(ui, 12);
    QVERIFY2(stops.contains("orderRow_itemNo"), qPrintable(stops.join(", ")));
    QVERIFY2(stops.contains("copyOrderRow"), qPrintable(stops.join(", ")));
    QVERIFY2(stops.contains("noticeSwitch"), qPrintable(stops.join(", ")));
    // indexOf gives -1 when tab_0 is absent, and max clamps it to 0, so the first clause cannot
    // pass then; the second clause accepts that case. Example: itemNo at 2 and tab_0 at 9 passes;
    // tab_0 at 1 fails.
    QVERIFY2(stops.indexOf("orderRow_itemNo") < std::max(0, int(stops.indexOf("tab_0"))) ||
                 !stops.contains("tab_0"),
             qPrintable(stops.join(", ")));
}

void TestUiKeys::enterInLastEntryFieldAddsToCart(UiHarness &ui)
{
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("contractView"));
    QVERIFY(ui.type("searchField", "0000100001"));
    QVERIFY(ui.tap("selectRow_0"));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("contractRow_0"));
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("itemRow_0"));
    QVERIFY(ui.topScreen<order::EnterOrderInfoViewController>());
    ui.settle();
    QVERIFY(ui.tap("orderTypeButton"));
    QVERIFY(ui.find("pickerWheel"));
    // Return accepts the wheel's first row, as the kept-cart helper does.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    // Enter moves on from field to field, and from the last one adds to the cart.
    QVERIFY(ui.tap("itemAmtTextField"));
    ui.typeKeys("2");
    // Return in the quantity field moves the keyboard on to the transport field, and from there to
    // the delivery place.
    ui.key(Qt::Key_Return);
    QCOMPARE(focusedName(ui), QString("transportTextField"));
    ui.key(Qt::Key_Return);
    QCOMPARE(focusedName(ui), QString("preDeliveryLocation"));
    ui.typeKeys("工地");
    // Return in the last field adds to the cart, which opens in the right panel with one order.
    ui.key(Qt::Key_Return);
    QTRY_VERIFY(ui.runtime().navigator().isRightPanelOpen());
    QVERIFY(ui.find("cartCell_0"));
    QCOMPARE(ui.runtime().context().cart().cartOrders().size(), 1);
}

void TestUiKeys::pickListRowsAfterEnterInSearch(UiHarness &ui)
{
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    ui.settle();
    // Typed without a tap: the customer pick holds the keyboard when it opens. Return in the
    // search field must not stop Down from reaching the rows, and Down then Return picks the first
    // matching row.
    ui.typeKeys("00004");
    ui.key(Qt::Key_Return);
    ui.settle();
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitIdle());
    // 00004 is expected to lead to this customer.
    QCOMPARE(ui.textOf("customNameLabel"), QString("客戶:新竹聯合預拌廠股份有限公司"));
}

void TestUiKeys::loginFieldTakesTypingAfterLogout(UiHarness &ui)
{
    QVERIFY(ui.tap("tab_3"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    // Logs out through the 更多 tab and the confirming alert.
    QVERIFY(ui.tap("moreRow_登出"));
    QVERIFY(ui.tap("alertButton_登出"));
    QVERIFY(ui.find("userNameTextField"));
    ui.settle();
    // Typed without a tap, so the user field must have the keyboard after logout; Tab then moves
    // to the password.
    ui.typeKeys("demo");
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("userNameTextField"), QString("demo"), 2000);
    ui.key(Qt::Key_Tab);
    ui.typeKeys("kova2026");
    ui.key(Qt::Key_Return);
    // Two navigator layers is the check for being past the login, as in the road test.
    QTRY_COMPARE_WITH_TIMEOUT(ui.runtime().navigator().layerCount(), 2, 20'000);
}

void TestUiKeys::datePickerStopsAtToday(UiHarness &ui)
{
    QVERIFY(ui.tap("functionRow_訂單查詢"));
    QVERIFY(ui.waitIdle());
    // The start button shows today here, as the comment says, and is the reference for both
    // attempts.
    const QString today = ui.textOf("startDateButton"); // the period ends today
    // A day on, then a year on: neither is offered.
    QVERIFY(ui.tap("startDateButton"));
    QVERIFY(ui.find("dayWheel"));
    ui.settle();
    // Down moves the day wheel one day on. Since no later day is offered, Return keeps today.
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QCOMPARE(ui.textOf("startDateButton"), today);
    QVERIFY(ui.tap("startDateButton"));
    QVERIFY(ui.find("yearWheel"));
    ui.settle();
    // Left twice, then Down, aims at the year wheel and a year on; the button must again still
    // show today.
    ui.key(Qt::Key_Left);
    ui.key(Qt::Key_Left);
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QCOMPARE(ui.textOf("startDateButton"), today);
}

void TestUiKeys::recipientRowsShowTheirMarks(UiHarness &ui)
{
    QVERIFY(placeOrder(ui));
    QVERIFY(ui.tap("sendMailButton"));
    QTRY_COMPARE(ui.barTitle(), QString("發送通知"));
    // Tapping the first check button brings up an alert asking for a manual choice; its 選擇 button
    // leads to 選擇人員.
    QVERIFY(ui.tap("checkButton_0"));
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("請手動選擇人員"));
    QVERIFY(ui.tap("alertButton_選擇"));
    QTRY_COMPARE(ui.barTitle(), QString("選擇人員"));
    QVERIFY(ui.find("member_0"));
    ui.screenshot("keys-recipient-marks");
    // Nothing chosen yet, yet every row shows how it is chosen: the required members a
    // radio mark, the contacts a check box.
    QQuickItem *radio = ui.find("memberRadio_0");
    QVERIFY(radio);
    // Row 0's radio starts unchecked.
    QVERIFY(!radio->property("checked").toBool());
    QStringList kinds;
    // Walks the rows from member_0 until one is missing, noting for each whether it has a radio, a
    // check box or neither.
    for (int row = 0; ui.find(QString("member_%1").arg(row), 0); ++row)
        kinds << (ui.find(QString("memberRadio_%1").arg(row), 0)   ? "radio"
                  : ui.find(QString("memberCheck_%1").arg(row), 0) ? "check"
                                                                   : "none");
    // No row may lack a mark, and at least one row must have a check box; the list is printed on
    // failure.
    QVERIFY2(!kinds.contains("none"), qPrintable(kinds.join(",")));
    QVERIFY2(kinds.contains("check"), qPrintable(kinds.join(",")));
    QVERIFY(ui.tap("member_0"));
    // Tapping row 0 then checks its radio.
    QTRY_VERIFY(ui.find("memberRadio_0")->property("checked").toBool());
}

void TestUiKeys::wheelLoadsOlderNotices(UiHarness &ui)
{
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    // The first notice cell may take up to 20 s.
    QVERIFY(ui.find("pushCell_0", 20'000));
    QQuickItem *list = ui.find("pushList");
    // The demo user has 14 notices, 10 a page: the wheel brings the other four, and at
    // the end again finds there are no more.
    for (int notch = 0; notch < 60 && ui.textOf("pagedListFooter", 0) != "已無資料"; ++notch) {
        // Up to 60 notches of -120, 50 ms apart, until the footer reads 已無資料.
        QVERIFY(ui.scroll(list, -120));
        QTest::qWait(50);
    }
    QTRY_COMPARE(ui.textOf("pagedListFooter"), QString("已無資料"));
    // All 14 notices are loaded: the first page of 10 and the four older ones.
    QCOMPARE(list->property("count").toInt(), 14);
}

void TestUiKeys::noticeKeepsLoadedPages(UiHarness &ui)
{
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    QVERIFY(ui.find("pushCell_0", 20'000));
    QQuickItem *list = ui.find("pushList");
    // The older page, pulled up past the end.
    for (int pull = 0; pull < 5 && list->property("count").toInt() < 14; ++pull) {
        // Each drag by -400 px pulls the list past its end. There are up to five pulls, each
        // waiting up to 3 s for 14 rows.
        QVERIFY(ui.drag(list, -400));
        (void)QTest::qWaitFor([&] { return list->property("count").toInt() >= 14; }, 3000);
    }
    QCOMPARE(list->property("count").toInt(), 14);
    const QString fresh = "訂單 0010000001 已出貨 5";
    // A new notice arrives while the list holds both pages; its alert is answered with Return.
    QVERIFY(!ui.gateway().sendPush("demo", fresh).isEmpty());
    QVERIFY(ui.find("alertBox", 20'000));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    // 15 is the 14 loaded plus the new one. Checking again after settle shows the list was not cut
    // back to a single page.
    QTRY_COMPARE(list->property("count").toInt(), 15);
    ui.settle();
    QCOMPARE(list->property("count").toInt(), 15);
    for (int notch = 0; notch < 40 && noticeTitle(ui, 0).isEmpty(); ++notch) {
        // Each step is three notches of 120 upward, up to 40 times, until cell 0's text can be
        // read. That text must then be the new notice, first in the list.
        QVERIFY(ui.scroll(list, 360)); // back to the top
        QTest::qWait(50);
    }
    QTRY_COMPARE(noticeTitle(ui, 0), fresh);
}

void TestUiKeys::cartSwipeCanBeTakenBack(UiHarness &ui)
{
    // Starts with one contract item in the open cart.
    QVERIFY(addContractItemToCart(ui));
    ui.settle();
    auto &cart = ui.runtime().context().cart();
    // A short swipe uncovers 刪除 and deletes nothing.
    swipeLeft(ui, ui.find("cartCell_0"), 60);
    // A 60 px swipe uncovers the delete button while the cart still holds its one order.
    QVERIFY(ui.find("swipeDeleteButton_0"));
    QCOMPARE(cart.cartOrders().size(), 1);
    ui.screenshot("keys-cart-swipe-partial");
    // Tapping the button deletes the order and shows undo. Undo restores the order, and the undo
    // button then goes away.
    QVERIFY(ui.tap("swipeDeleteButton_0"));
    QVERIFY(ui.waitGone("cartCell_0"));
    QVERIFY(cart.cartOrders().isEmpty());
    ui.screenshot("keys-cart-undo");
    QVERIFY(ui.tap("undoButton"));
    QVERIFY(ui.find("cartCell_0"));
    QCOMPARE(cart.cartOrders().size(), 1);
    QVERIFY(ui.waitGone("undoButton"));
    // A swipe past half the block deletes at once, and can be taken back too.
    swipeLeft(ui, ui.find("cartCell_0"), 200);
    // A 200 px swipe deletes with no tap on the button; undo brings the order back as before.
    QVERIFY(ui.waitGone("cartCell_0"));
    QVERIFY(cart.cartOrders().isEmpty());
    QVERIFY(ui.tap("undoButton"));
    QVERIFY(ui.find("cartCell_0"));
    QCOMPARE(cart.cartOrders().size(), 1);
}

void TestUiKeys::copiesRowMovesNothingUnderThePointer(UiHarness &ui)
{
    QVERIFY(openItems(ui, "0000100001"));
    QQuickItem *notice = ui.find("noticeSwitch");
    QVERIFY(notice);
    // The switch's scene position before the number of copies is changed.
    const QPointF before = notice->mapToScene(QPointF(0, 0));
    // Chooses the sheet row at index 1 from copyOrderRow, which adds copyCountRow.
    QVERIFY(ui.chooseInSheet("copyOrderRow", 1));
    QVERIFY(ui.find("copyCountRow"));
    (void)QQuickTest::qWaitForPolish(ui.window());
    // After layout the switch has not moved, so a tap aimed at its old place still hits it.
    QCOMPARE(notice->mapToScene(QPointF(0, 0)), before);
    // The next click aimed at the switch still lands on it.
    QVERIFY(ui.tap("noticeSwitch"));
    // The switch turns on.
    QTRY_VERIFY(notice->property("checked").toBool());
}

// --- the keyboard-only road --------------------------------------------------------------

void TestUiKeys::keyboardOnlyOrderRoad()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // From here to the end every pointer event to the window is counted. The filter is created
    // after start and destroyed before the harness.
    NoPointerEvents noPointer(ui.window());
    QStringList passed; // where Tab went, for the message when it does not arrive
    // Returns at once when name already has focus. Otherwise it presses Tab up to 40 times,
    // recording each stop in passed for the failure message, and checks once more after the last
    // press.
    const auto tabTo = [&](const QString &name) {
        passed.clear();
        for (int i = 0; i < 40; ++i) {
            if (focusedName(ui) == name)
                return true;
            ui.key(Qt::Key_Tab);
            passed << focusedName(ui);
        }
        return focusedName(ui) == name;
    };

    // Login: the user field has the keyboard as the screen shows.
    ui.typeKeys("demo");
    // Tab moves from the user field to the password, and Return logs in.
    ui.key(Qt::Key_Tab);
    ui.typeKeys("kova2026");
    ui.key(Qt::Key_Return);
    // Two navigator layers show the login is done.
    QTRY_COMPARE_WITH_TIMEOUT(ui.runtime().navigator().layerCount(), 2, 20'000);
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    ui.settle();

    // Home → order type → the normal order's customer pick.
    QVERIFY2(tabTo("functionRow_訂單創建"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.waitIdle());
    ui.settle();
    QVERIFY2(tabTo("normalView"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("searchField"));
    ui.settle();
    ui.typeKeys("00004");
    // Down moves from the search field into the rows and Return picks the first. This is as in
    // pickListRowsAfterEnterInSearch, but without Return in the search field first.
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitIdle());
    // orderRow_tvstz may take up to 10 s.
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    ui.settle();

    // The header, row by row.
    QVERIFY2(tabTo("orderRow_transType"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("pickerWheel"));
    // Return on the opened wheel accepts its current row.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY2(tabTo("orderRow_ysdd"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("新竹市工地");
    // The delivery place is typed into the alert and confirmed with Return.
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY2(tabTo("orderRow_inco1"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    // inco1's wheel choice must show in its row before going on.
    QTRY_VERIFY(!ui.find("orderRow_inco1")->property("valueText").toString().isEmpty());
    // The rows show what was chosen once they are recomputed (off the main thread), as a
    // person waits to see.
    QTRY_COMPARE(ui.find("orderRow_ysdd")->property("valueText").toString(), QString("新竹市工地"));
    // An extra wait after the rows show their values, before tabbing to nextButton.
    ui.settle(600);
    QVERIFY2(tabTo("nextButton"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    // On failure, the message shows any alert title, the focused control and the bar title, to
    // tell why the items screen did not come.
    QVERIFY2(
        ui.topScreen<order::OrderItemsViewController>(),
        qPrintable(ui.textOf("alertTitle", 0) + " / " + focusedName(ui) + " / " + ui.barTitle()));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    QVERIFY(ui.waitIdle());
    ui.settle();

    // The items: a material from its pick list, a quantity, then the order.
    QVERIFY2(tabTo("orderRow_itemNo"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("searchField"));
    ui.settle();
    // 1002 narrows the materials. Down and Return pick the first, which is expected to show as
    // 101002 within 10 s.
    ui.typeKeys("1002");
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(ui.find("orderRow_itemNo")->property("valueText").toString(),
                              QString("101002"), 10'000);
    QVERIFY(ui.waitIdle());
    ui.settle();
    QVERIFY2(tabTo("orderRow_orderNumber"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("2");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    // A quantity of 2 shows as 2.0.
    QTRY_COMPARE(ui.find("orderRow_orderNumber")->property("valueText").toString(), QString("2.0"));
    QVERIFY2(tabTo("orderButton"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);

    // The confirmation, and SAP's numbers.
    QVERIFY(ui.topScreen<order::OrderConfirmViewController>());
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    ui.settle();
    QVERIFY2(tabTo("confirmButton"), qPrintable(passed.join(", ")));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitIdle());
    // SAP's answer can take up to 20 s to show as the first status row.
    QVERIFY(ui.find("statusRow_0", 20'000));
    const auto *confirm = ui.topScreen<order::OrderConfirmViewController>();
    QVERIFY(confirm);
    // Exactly one create request went out for the order.
    QCOMPARE(ui.gateway().requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
    QVERIFY(!ui.findText("下單失敗", 0));
    ui.screenshot("keys-road-sap-numbers");
    // Zero pointer events: the whole road, login included, was done with the keyboard.
    QCOMPARE(noPointer.seen, 0);
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_keys.moc"
