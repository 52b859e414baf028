// The main road in a real window against kova-gateway, by taps: home, order type,
// customer pick, header, items with price, quantity and copies, confirmation and
// submission. Every screen is saved under screenshots/ for a person to look at.
#include "UiHarness.h"
#include "context/Appearance.h"
#include "model/Numbers.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"
#include "shell/MainMenuViewController.h"
#include "shell/TabbarViewController.h"

#include <QTest>

using namespace kova;
using namespace kova::test;

// Qt Test runs each private slot below as one test function, in declaration order. Each slot
// starts and logs in through a UiHarness of its own rather than reusing one from an earlier slot.
class TestUiOrderRoad : public QObject
{
    Q_OBJECT

private slots:
    void normalOrderFromHomeToSap();
    // Qt Test pairs this slot with smallPhoneLargeText by name and runs that test once for each
    // row added here.
    void smallPhoneLargeText_data();
    void smallPhoneLargeText();
    void refusedLineGoesBackToTheCart();
    void gridAndOverviewScreens();
    void sidePanelOpensAndCloses();

private:
    // Taps the field to give it focus, selects all of its text with Ctrl+A and deletes it with
    // Backspace. Returns false at once if the tap fails, and otherwise returns true only when the
    // field's text property is empty afterwards.
    static bool clearField(UiHarness &ui, const QString &name)
    {
        if (!ui.tap(name))
            return false;
        // The keys are sent to the window, so they reach whichever item took focus from the tap
        // just before.
        QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ui.window(), Qt::Key_Backspace);
        return ui.find(name)->property("text").toString().isEmpty();
    }
    // Fills the header of the picked customer and goes on to the items screen.
    static order::OrderItemsViewController *fillHeader(UiHarness &ui);
};

// Fills three header rows in a fixed order: the transport type through the wheel picker, accepted
// as it stands; the ysdd row through a text alert answered with a site address; and inco1 through
// the picker again. Any failed step returns nullptr, so callers must check the result.
order::OrderItemsViewController *TestUiOrderRoad::fillHeader(UiHarness &ui)
{
    if (!ui.tap("orderRow_transType"))
        return nullptr;
    ui.screenshot("07-wheel-picker");
    if (!ui.tap("pickerDoneButton"))
        return nullptr;
    // The ysdd row opens a text alert. Its field must exist before typing, or the text would go to
    // whatever held focus.
    if (!ui.tap("orderRow_ysdd") || !ui.find("alertField"))
        return nullptr;
    (void)ui.type("alertField", "新北市板橋區工地");
    ui.screenshot("08-text-alert");
    if (!ui.tap("alertButton_確定"))
        return nullptr;
    if (!ui.tap("orderRow_inco1"))
        return nullptr;
    if (!ui.tap("pickerDoneButton"))
        return nullptr;
    // The row values are recomputed in the background.
    if (!QTest::qWaitFor([&] {
            const QQuickItem *row = ui.find("orderRow_inco1", 0);
            return row && !row->property("valueText").toString().isEmpty();
        }))
        return nullptr;
    ui.screenshot("09-header-filled");
    if (!ui.tap("nextButton"))
        return nullptr;
    // Whatever topScreen gives back is returned after waitIdle, so a null here also reaches the
    // caller as a failure.
    auto *items = ui.topScreen<order::OrderItemsViewController>();
    ui.waitIdle();
    return items;
}

// Walks the whole ordering road in one test. Before each tap it waits on the bar title or on a
// named item, because screens are pushed and loaded in the background. It ends back on the order
// type screen.
void TestUiOrderRoad::normalOrderFromHomeToSap()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(ui.find("welcomeLabel"));
    // A find wait of 100 ms inside a retry loop of 10 s, so the label may appear late without
    // failing the test.
    QTRY_VERIFY_WITH_TIMEOUT(ui.find("pushNewsLabel", 100), 10'000); // the newest notice arrived
    QVERIFY(ui.find("welcomeLabel")->property("text").toString().endsWith("王小明"));
    ui.screenshot("01-home");

    // Home → order type
    QVERIFY(ui.tapText("訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.waitIdle());
    ui.screenshot("02-order-type");

    // Customer pick. Once it covers the order type screen, that screen is not drawn;
    // closing the pick shows it again, and it takes taps.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("選擇客戶"));
    QVERIFY(ui.waitGone("normalView"));
    // The search field belongs to the pick screen. Its disappearance marks the pick as closed
    // before the bar title is checked.
    QVERIFY(ui.tap("leftBarButton")); // 關閉
    QVERIFY(ui.waitGone("searchField"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("選擇客戶"));

    // Narrowed by part of the customer number
    ui.screenshot("03-customer-pick");
    // The filter must leave exactly one customer: row 1 vanishes while row 0 stays.
    QVERIFY(ui.type("searchField", "00004"));
    QTRY_VERIFY(!ui.find("selectRow_1", 0));
    QVERIFY(ui.find("selectRow_0"));
    ui.screenshot("04-customer-filtered");
    QVERIFY(ui.tap("selectRow_0"));

    // Header
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("orderRow_tvstz", 10'000)); // the customer's shipping point arrived
    QCOMPARE(ui.textOf("customNameLabel"), QString("客戶:新竹聯合預拌廠股份有限公司"));
    // The credit is loaded asynchronously, so the check retries until the label no longer shows
    // the zero amount.
    QTRY_VERIFY(ui.textOf("creditsLabel") != "¥0.00");
    ui.screenshot("05-header");
    // Tapping next with the header rows still empty must raise the incomplete alert and keep the
    // header on screen. fillHeader then starts from this state.
    QVERIFY(ui.tap("nextButton"));
    QVERIFY(ui.findText("請輸入完整資訊"));
    ui.screenshot("06-header-incomplete");
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");

    QVERIFY(fillHeader(ui));
    QTRY_COMPARE(ui.barTitle(), QString("訂購品項"));
    ui.screenshot("10-items");
    // Returns an empty string for a missing row, so the retrying comparisons keep polling instead
    // of dereferencing null.
    const auto value = [&](const char *row) {
        const QQuickItem *item = ui.find(QString("orderRow_") + row);
        return item ? item->property("valueText").toString() : QString();
    };

    // Material pick by part of its number
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.find("selectRow_0"));
    ui.screenshot("11-material-pick");
    QVERIFY(ui.type("searchField", "1002"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE_WITH_TIMEOUT(value("itemNo"), QString("101002"), 10'000);
    QVERIFY(ui.waitIdle());
    // The list price is parsed from the row's display text. toFloat yields 0 on text it cannot
    // parse, so the check below also catches an empty row.
    const float listPrice = value("itemPrice").toFloat();
    QVERIFY(listPrice > 0);

    // Price dialog: below the list price is refused, above is taken
    QVERIFY(ui.tap("orderRow_itemPrice"));
    QVERIFY(ui.find("newAmountTextField"));
    ui.screenshot("12-price-dialog");
    // The field is cleared before each entry so the typed digits replace the prefilled price
    // rather than append to it.
    QVERIFY(clearField(ui, "newAmountTextField"));
    QVERIFY(ui.type("newAmountTextField", "1"));
    QVERIFY(ui.tap("enterNewAmountButton"));
    QVERIFY(ui.findText("輸入金額不得小於原始金額"));
    ui.screenshot("13-price-too-low");
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");
    QVERIFY(clearField(ui, "newAmountTextField"));
    // Worked example: a list price of 120.50 truncates to 120, giving "125". Typing "125.12345"
    // leaves "125.123" in the field, and the row then shows the same text.
    const QString raised = QString::number(int(listPrice) + 5);
    QVERIFY(ui.type("newAmountTextField", raised + ".12345")); // the fourth decimal does not get in
    QCOMPARE(ui.find("newAmountTextField")->property("text").toString(), raised + ".123");
    QVERIFY(ui.tap("enterNewAmountButton"));
    QTRY_COMPARE_WITH_TIMEOUT(value("itemPrice"), raised + ".123", 10'000);
    QVERIFY(ui.waitIdle());

    // Quantity through the alert's filter
    QVERIFY(ui.tap("orderRow_orderNumber"));
    QVERIFY(ui.find("alertField"));
    // Worked example: in "3x." the letter is dropped, leaving "3.". Typing "5" afterwards gives
    // "3.5", which the row then shows.
    QVERIFY(ui.type("alertField", "3x."));
    QCOMPARE(ui.find("alertField")->property("text").toString(), QString("3."));
    QVERIFY(ui.type("alertField", "5"));
    ui.screenshot("14-quantity");
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");
    QTRY_COMPARE(value("orderNumber"), QString("3.5"));

    // Two copies
    QVERIFY(ui.chooseInSheet("copyOrderRow", 1));
    QTRY_COMPARE(ui.find("copyOrderRow")->property("valueText").toString(), QString("2 份"));
    QVERIFY(ui.find("copyCountRow"));
    // The total covers both copies, in the money format of the credit line.
    const double total = double(float(int(listPrice) + 5) + 0.123f) * 3.5 * 2;
    QCOMPARE(value("allPrice"), model::currencyText(total));
    QVERIFY(ui.tap("noticeSwitch"));
    ui.screenshot("15-items-filled");

    // Confirmation and submission
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    // Lines are numbered from 0, so two copies end at index 1, and index 2 is checked with a zero
    // wait.
    QVERIFY(ui.find("confirmLine_1")); // one line per copy
    QVERIFY(!ui.find("confirmLine_2", 0));
    ui.screenshot("16-confirm");
    // Stats are cleared just before confirming, so the count below covers only this submission:
    // one create call carrying both lines.
    ui.gateway().resetStats();
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(ui.waitIdle());
    QCOMPARE(ui.gateway().requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
    QVERIFY(ui.find("statusRow_0"));
    QVERIFY(ui.find("statusRow_1"));
    QVERIFY(!ui.findText("下單失敗", 0));
    QVERIFY(ui.find("closeButton"));
    ui.screenshot("17-confirm-placed");
    // A placed order leaves nothing behind in the cart.
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());

    // The notice mail: a required member is chosen by hand, then the ticked line goes out.
    QVERIFY(ui.tap("sendMailButton"));
    QTRY_COMPARE(ui.barTitle(), QString("發送通知"));
    QVERIFY(ui.tap("checkButton_0"));
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("請手動選擇人員"));
    ui.screenshot("17a-mail-choose-by-hand");
    QVERIFY(ui.tap("alertButton_選擇"));
    QTRY_COMPARE(ui.barTitle(), QString("選擇人員"));
    QVERIFY(ui.tap("member_1"));
    QTRY_VERIFY(ui.find("memberRadio_1")->property("checked").toBool());
    ui.screenshot("17b-mail-picker");
    QVERIFY(ui.tap("rightBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("輸入發送資訊"));
    QVERIFY(ui.find("recipient_0"));
    QVERIFY(ui.type("carNoTextField", "AB-1234"));
    ui.screenshot("17c-mail-editor");
    QVERIFY(ui.tap("rightBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("發送通知"));
    QTRY_VERIFY(ui.find("checkButton_0")->property("checked").toBool());
    QVERIFY(!ui.find("checkButton_1")->property("checked").toBool());
    ui.screenshot("17d-mail-ticked");
    QVERIFY(ui.tap("sendButton"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("alertTitle", 100), QString("成功"), 20'000);
    // Return dismisses the success alert, which brings back the confirmation screen.
    ui.key(Qt::Key_Return);
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    QTRY_COMPARE(ui.textOf("sendMailButton"), QString("已成功發送通知"));
    QVERIFY(!ui.find("sendMailButton")->isEnabled());
    QCOMPARE(ui.gateway().outbox().size(), 1); // one message for the one recipient
    ui.screenshot("17e-mail-sent");

    QVERIFY(ui.tap("closeButton"));
    // Closing goes past the header and items screens, straight back to the order type screen.
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QCOMPARE(ui.runtime().navigator().layerCount(), 2);
    ui.screenshot("18-back-at-order-type");
}

void TestUiOrderRoad::smallPhoneLargeText_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<kova::context::Appearance::TextSize>("textSize");
    using TextSize = kova::context::Appearance::TextSize;
    // The data tags double as parts of the screenshot names, with spaces turned into dashes.
    QTest::newRow("320x568") << QSize(320, 568) << TextSize::Standard;
    QTest::newRow("320x568 text 1.3") << QSize(320, 568) << TextSize::Largest;
    QTest::newRow("390x844 text 1.3") << QSize(390, 844) << TextSize::Largest;
}

// The whole road with taps on what shows only: each row is dragged into sight first.
// Every form row is as tall as its text, and none covers the next.
void TestUiOrderRoad::smallPhoneLargeText()
{
    QFETCH(QSize, size);
    QFETCH(kova::context::Appearance::TextSize, textSize);
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // Set up as a choice made on an earlier run.
    ui.runtime().context().appearance().setTextSize(textSize);
    ui.window()->resize(size);
    ui.settle();
    // Worked example: the tag "320x568 text 1.3" becomes "320x568-text-1.3" in file names.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    // Checks the keys in the order given. Each row must be at least as tall as its implicit
    // content plus its top and bottom padding, and the bottom of the row before it, in scene
    // coordinates, must not lie below this row's top. Returns the first failure as text, or an
    // empty string when all rows pass, so QCOMPARE against an empty string names the failing key.
    // Overlap is only checked between keys that sit next to each other in the list.
    const auto rowsFit = [&](const QStringList &keys) {
        QQuickItem *above = nullptr;
        for (const QString &key : keys) {
            QQuickItem *row = ui.find(QStringLiteral("orderRow_") + key, 1000);
            if (!row)
                return key + " missing";
            const qreal needed = row->property("implicitContentHeight").toReal() +
                                 row->property("topPadding").toReal() +
                                 row->property("bottomPadding").toReal();
            // Worked example: a content height of 40 with paddings of 8 and 8 needs 56. A height
            // of 55.6 passes, while 55.4 is reported as cut off.
            if (row->height() + 0.5 < needed)
                return key + " cut off";
            if (above && above->mapToScene(QPointF(0, above->height())).y() >
                             row->mapToScene(QPointF(0, 0)).y() + 0.5)
                return key + " overlapped";
            above = row;
        }
        return QString();
    };

    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    QVERIFY(ui.tapInSight("functionRow_訂單創建"));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tapInSight("normalView"));
    QVERIFY(ui.find("selectRow_0"));
    QVERIFY(ui.tapInSight("selectRow_0"));
    QVERIFY(ui.topScreen<order::OrderHeaderViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    ui.screenshot("road-" + tag + "-1-header");
    QCOMPARE(
        rowsFit({"orderType", "seller", "transType", "transTypeRemark", "ysdd", "inco1", "tvstz"}),
        QString());

    // Header: each row it needs, scrolled to, then tapped; 下一步 stays on screen.
    QVERIFY(ui.chooseInSheet("orderRow_transType"));
    QVERIFY(ui.answerTextAlert("orderRow_ysdd", "新北市板橋區工地"));
    QVERIFY(ui.chooseInSheet("orderRow_inco1"));
    QTRY_VERIFY(!ui.find("orderRow_inco1")->property("valueText").toString().isEmpty());
    // The button is checked before tapInSight, which would scroll it into view, so it has to show
    // already.
    QVERIFY(ui.inSight(ui.find("nextButton")));
    ui.screenshot("road-" + tag + "-2-header-filled");
    QVERIFY(ui.tapInSight("nextButton"));
    auto *items = ui.topScreen<order::OrderItemsViewController>();
    QVERIFY(items);
    QVERIFY(ui.waitIdle());

    // Items: the material, the quantity, a second copy, the notice; 下單 stays on screen.
    QVERIFY(ui.tapInSight("orderRow_itemNo"));
    QVERIFY(ui.find("selectRow_0"));
    QVERIFY(ui.tapInSight("selectRow_0"));
    // Waits on the order's material number in the model, not on the row's text.
    QTRY_VERIFY_WITH_TIMEOUT(!items->header()->order().orderItem.matnr.isEmpty(), 10'000);
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tapInSight("orderRow_orderNumber"));
    QVERIFY(ui.find("alertField"));
    // The keys go to the focused alert field. A plain "3" comes back in the row as "3.0".
    ui.typeKeys("3");
    QVERIFY(ui.tapInSight("alertButton_確定"));
    QVERIFY(ui.waitGone("alertBox"));
    QTRY_COMPARE(ui.find("orderRow_orderNumber")->property("valueText").toString(), QString("3.0"));
    QVERIFY(ui.chooseInSheet("copyOrderRow", 1));
    QTRY_COMPARE(ui.find("copyOrderRow")->property("valueText").toString(), QString("2 份"));
    // The switch's start state is read first, so the check holds whichever way the switch starts.
    const bool noticeWas = ui.find("noticeSwitch")->property("checked").toBool();
    QVERIFY(ui.tapInSight("noticeSwitch"));
    QTRY_COMPARE(ui.find("noticeSwitch")->property("checked").toBool(), !noticeWas);
    QCOMPARE(rowsFit({"itemNo", "itemName", "itemPrice", "orderNumber", "allPrice"}), QString());
    QVERIFY(ui.inSight(ui.find("orderButton")));
    ui.screenshot("road-" + tag + "-3-items");
    QVERIFY(ui.tapInSight("orderButton"));

    // The confirmation, sent; SAP places both lines.
    QVERIFY(ui.topScreen<order::OrderConfirmViewController>());
    QVERIFY(ui.find("confirmLine_1"));
    QVERIFY(ui.tapInSight("confirmButton"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("statusRow_1"));
    QVERIFY(!ui.findText("下單失敗", 0));
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());
    ui.screenshot("road-" + tag + "-4-placed");
}

// Covers three refusals in turn: the client's own credit check, a server fault on submission, and
// the guard that blocks a retry soon after a failure.
void TestUiOrderRoad::refusedLineGoesBackToTheCart()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QVERIFY(ui.waitIdle());
    // 大興預拌混凝土 has little credit left: the gateway refuses what the client let through.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.type("searchField", "0000100002"));
    QVERIFY(ui.tap("selectRow_0"));
    auto *header = ui.topScreen<order::OrderHeaderViewController>();
    QVERIFY(header);
    QVERIFY(ui.waitIdle());
    // The rows are rebuilt once the shipping point is in: taps go to the rows after that.
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    auto *items = fillHeader(ui);
    QVERIFY(items);
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_VERIFY_WITH_TIMEOUT(!items->header()->order().orderItem.matnr.isEmpty(), 10'000);
    QVERIFY(ui.waitIdle());
    // More than the credit: the client refuses at once.
    QVERIFY(ui.tap("orderRow_orderNumber"));
    // This quantity goes over the credit, so the client shows its alert. Quantity 1 is entered
    // next so the order can reach the server.
    QVERIFY(ui.type("alertField", "99999"));
    QVERIFY(ui.tap("alertButton_確定"));
    QVERIFY(ui.findText("已超過信用額度，無法在下單"));
    ui.screenshot("20-credit-refused");
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");
    QVERIFY(ui.tap("orderRow_orderNumber"));
    QVERIFY(ui.type("alertField", "1"));
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");
    // The server turns the submission down as a whole; all lines stay unplaced.
    QVERIFY(ui.tap("orderButton"));
    auto *confirm = ui.topScreen<order::OrderConfirmViewController>();
    QVERIFY(confirm);
    // The fault is armed after the confirmation screen opens and before the confirm tap, so only
    // the submission meets it.
    QVERIFY(ui.gateway().setFault("http500", 0, "ZSD_CREATE_EIP_ORDER2", 1));
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(ui.findText("下單失敗", 20'000));
    QVERIFY(ui.waitIdle());
    ui.screenshot("21-submission-failed");
    QVERIFY(ui.tap("alertButton_確定"));
    (void)ui.waitGone("alertBox");
    QVERIFY(ui.find("editOrderButton"));
    // After the failure, the one order is still in the cart.
    QCOMPARE(ui.runtime().context().cart().cartOrders().size(), 1);
    ui.screenshot("22-confirm-after-failure");
    // Within a minute of the failure the guard refuses without asking SAP.
    QVERIFY(ui.tap("leftBarButton"));
    QVERIFY(ui.topScreen<order::OrderItemsViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("orderButton"));
    confirm = ui.topScreen<order::OrderConfirmViewController>();
    QVERIFY(confirm);
    // Stats are cleared here, so a count of 0 below proves that this second confirm never reached
    // the gateway.
    ui.gateway().resetStats();
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(ui.findText("訂單查詢", 10'000));
    QVERIFY(ui.find("alertButton_訂單查詢"));
    QCOMPARE(ui.gateway().requestCount("ZSD_CREATE_EIP_ORDER2"), 0);
    ui.screenshot("23-time-limit");
    QVERIFY(ui.tap("alertButton_訂單查詢"));
    // The order screens go; the history opens over the home screen.
    QTRY_COMPARE(ui.barTitle(), QString("訂單查詢"));
    QVERIFY(ui.find("queryButton"));
    QVERIFY(ui.waitIdle());
    ui.screenshot("24-after-order-query");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
}

// Pushes the grid menu straight onto the navigator and taps through two screens. Apart from the
// taps, the results are left to the screenshots.
void TestUiOrderRoad::gridAndOverviewScreens()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    ui.runtime().navigator().push(
        std::make_unique<shell::MainMenuViewController>(ui.runtime().context()));
    ui.screenshot("30-grid-menu");
    QVERIFY(ui.tap("gridItem_訂單查詢"));
    ui.screenshot("31-order-overview");
    QVERIFY(ui.tap("orderTypeView_1"));
    ui.screenshot("32-order-overview-shipping");
}

namespace {
// A tab screen used as the right panel that appends each panel callback to a list owned by the
// test. It keeps only a reference to that list.
class PanelScreen : public shell::EmptyTabViewController, public platform::RightPanelDelegate
{
public:
    explicit PanelScreen(QStringList &log)
        : EmptyTabViewController(QStringLiteral("購物車")), m_log(log)
    {
    }
    void rightWillOpen() override { m_log << "willOpen"; }
    void rightDidOpen() override { m_log << "didOpen"; }
    void rightWillClose() override { m_log << "willClose"; }
    void rightDidClose() override { m_log << "didClose"; }

private:
    QStringList &m_log;
};
} // namespace

void TestUiOrderRoad::sidePanelOpensAndCloses()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    platform::StackNavigator &nav = ui.runtime().navigator();
    auto host = std::make_unique<shell::EmptyTabViewController>(QStringLiteral("合約訂單"));
    // The raw pointer is taken before the unique_ptr is moved into the navigator, so it can still
    // name the panel's host.
    platform::ViewController *hostPtr = host.get();
    nav.push(std::move(host));
    QStringList log;
    nav.setRightPanel(hostPtr, std::make_unique<PanelScreen>(log), 300);
    nav.openRightPanel();
    QTRY_COMPARE_WITH_TIMEOUT(log, (QStringList{"willOpen", "didOpen"}), 5000);
    ui.screenshot("40-side-panel");
    // A tap beside the panel closes it, and the navigator hears of it.
    QTest::mouseClick(ui.window(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 400));
    QTRY_COMPARE_WITH_TIMEOUT(log, (QStringList{"willOpen", "didOpen", "willClose", "didClose"}),
                              5000);
    QVERIFY(!nav.isRightPanelOpen());
    nav.openRightPanel();
    // A second open adds two entries, making six, and the close that follows adds two more, making
    // eight.
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 6, 5000);
    nav.closeRightPanel();
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), 8, 5000);
    QCOMPARE(log.last(), QString("didClose"));
}

int main(int argc, char *argv[])
{
    // Runs before the QGuiApplication is built, so whatever it sets is already in place when the
    // application starts.
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiOrderRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_order_road.moc"
