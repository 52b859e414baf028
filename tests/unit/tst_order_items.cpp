// The normal order's items: price list, material pick, price and quantity entry,
// copies, the order action and the confirmation it presents.

#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "history/OrderHistoryViewController.h"
#include "model/Numbers.h"
#include "order/EnterNewAmountViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/QuantityFilter.h"
#include "platform/TextEdit.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

using namespace kova;
using namespace kova::test;
using order::EditType;

// Registers EditType with Qt's meta-type system so values of it can be held in a QVariant.
Q_DECLARE_METATYPE(kova::order::EditType)

class TestOrderItems : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each slot that has a matching _data slot once per row of the table built there,
    // and QFETCH reads that row's columns.
    void quantityFilter_data();
    void quantityFilter();
    void priceListRequestAndFailure();
    void materialFilter_data();
    void materialFilter();
    void filteredPickSetsPickedMaterial();
    void priceDialog_data();
    void priceDialog();
    void quantityEntry_data();
    void quantityEntry();
    void copiesAskCreditForTheDifference();
    void copyCountRowAndPicker();
    void orderActionReplacesCartAndPresentsConfirmation();
    void confirmationClosuresNavigate();
};

void TestOrderItems::quantityFilter_data()
{
    // The text the field holds before the first step.
    QTest::addColumn<QString>("start");
    // Each step is a whole proposed field text, as typing, deleting or pasting would leave it; a
    // refused step leaves the field as it was.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    // "1.2345" has four decimals and is refused, so the field keeps "1.234".
    QTest::newRow("four decimals stop at three")
        << "" << QStringList{"1", "1.", "1.2", "1.23", "1.234", "1.2345"} << "1.234";
    // "1.." and "1.5." each hold a second point and are refused, so the field ends at "1.5".
    QTest::newRow("second point refused")
        << "" << QStringList{"1", "1.", "1..", "1.5", "1.5."} << "1.5";
    // "1a", "1e" and "1-" are all refused; "12" then follows from "1".
    QTest::newRow("letters refused") << "" << QStringList{"1", "1a", "1e", "1-", "12"} << "12";
    // A leading sign is refused on an empty field; only "5" gets in.
    QTest::newRow("sign refused") << "" << QStringList{"-", "+", "5"} << "5";
    // Only ASCII digits pass: the full-width one is refused and the field stays empty until "1".
    QTest::newRow("full-width digit refused") << "" << QStringList{"１", "1"} << "1";
    // Shorter texts are accepted even from a start with four decimals, all the way down to an
    // empty field.
    QTest::newRow("deleting always possible") << "1.2345" << QStringList{"1.234", "1.23", ""} << "";
    // Only the part after the point is limited, so "991.234" passes.
    QTest::newRow("digits before the point unlimited")
        << "1.234" << QStringList{"91.234", "991.234"} << "991.234";
    QTest::newRow("insertion after three decimals refused")
        << "0.5" << QStringList{"0.50", "0.500", "0.5000"} << "0.500";
    // A pasted text is judged whole: neither "12abc" nor "12.3456" is cut down, both are refused,
    // and "12.345" is then taken.
    QTest::newRow("paste of a bad text refused whole")
        << "12" << QStringList{"12abc", "12.3456", "12.345"} << "12.345";
    // Removing the point gives "15", which is valid, and putting it back gives "1.5" again.
    QTest::newRow("point replacing the point") << "1.5" << QStringList{"1.5", "15", "1.5"} << "1.5";
}

void TestOrderItems::quantityFilter()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    // typeInto feeds the steps in order to the filter that platform::editFilter builds around
    // order::acceptQuantityEdit from the start text; the text it ends with must equal result.
    QCOMPARE(typeInto(platform::editFilter(start, order::acceptQuantityEdit), start, steps),
             result);
}

void TestOrderItems::priceListRequestAndFailure()
{
    // Each test builds its own OrderFlow, so each test and data row starts from a new flow.
    OrderFlow flow;
    // The items screen goes away after the failure's "確定": held weakly.
    QPointer<order::OrderItemsViewController> items = flow.openItems();
    QVERIFY(items);
    // Also held as a QPointer, so the end can tell that the header outlives the items screen.
    const QPointer<order::OrderHeaderViewController> header = items->header();
    // The whole body is compared, so an extra or a missing key fails as much as a wrong value.
    QCOMPARE(flow.lastRequest("ZSD_GET_MATNR_PRICE")->body(), (QJsonObject{{"userID", "E10001"},
                                                                           {"pVkorg", "1100"},
                                                                           {"pVtweg", "10"},
                                                                           {"pBzirk", "B01"},
                                                                           {"pInco1", "01"},
                                                                           {"pInco2", "000"},
                                                                           {"pAuart", "ZOR1"}}));
    // Three materials come back; the one at index 1 starts with its price equal to its list price,
    // 352.5.
    QCOMPARE(items->itemsArray().size(), 3);
    QCOMPARE(items->itemsArray()[1].kbetr, 352.5f);
    QCOMPARE(items->itemsArray()[1].price, 352.5f);
    QCOMPARE(items->itemsArray()[1].vstel, QString("V100")); // carried over from the order
    QVERIFY(!flow.app.progress.isShown());

    // From here the price list answer fails with code "99" and this message.
    flow.refuse("ZSD_GET_MATNR_PRICE", "99", "價格表維護中");
    // Appearing again asks for the price list once more; settle lets the refused answer arrive.
    items->willAppear();
    flow.settle();
    // The title is fixed, while the message is the one the refusal carried.
    QCOMPARE(flow.app.alerts.shown.last().title, QString("無法取得物料資料"));
    QCOMPARE(flow.app.alerts.shown.last().message, QString("價格表維護中"));
    // The indicator stays up while the alert is shown and goes down only after the tap.
    QVERIFY(flow.app.progress.isShown());
    flow.app.alerts.tap("確定");
    flow.settle();
    QVERIFY(!flow.app.progress.isShown());
    QVERIFY(header);
    // After the tap the header is on top again and the items screen is destroyed, so its QPointer
    // is null.
    QCOMPARE(flow.app.navigator.top(), header.data());
    QVERIFY(!items);
}

void TestOrderItems::materialFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matnrs");
    // An empty text keeps all three materials in their list order.
    QTest::newRow("all") << "" << QStringList{"M-100", "M-200", "X-300"};
    QTest::newRow("number prefix") << "M-" << QStringList{"M-100", "M-200"};
    // The number is matched anywhere in it, not only at its start.
    QTest::newRow("number part") << "200" << QStringList{"M-200"};
    // Names are matched by any part: two material names contain this text.
    QTest::newRow("name part") << "水泥" << QStringList{"M-100", "M-200"};
    // Matching is case-sensitive: "bulk" finds nothing while "Bulk" finds X-300.
    QTest::newRow("case differs") << "bulk" << QStringList{};
    QTest::newRow("case matches") << "Bulk" << QStringList{"X-300"};
}

void TestOrderItems::materialFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, matnrs);
    OrderFlow flow;
    auto *items = flow.openItems();
    // Row 0 of the items screen opens the material pick.
    items->selectRow(0);
    // qobject_cast gives null when another screen is on top, which the QVERIFY below catches.
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    QCOMPARE(pick->title(), QString("選擇物料"));
    QCOMPARE(pick->searchPlaceholder(), QString("輸入物料編號 or 物料名稱"));
    // The material pick hides the reload button, unlike the customer pick.
    QVERIFY(!pick->showReload());
    pick->searchTextEdited(text);
    QStringList found;
    // The items screen keeps the filtered array that the pick's rows are built from.
    for (const auto &i : items->filterItemsArray())
        found << i.matnr;
    QCOMPARE(found, matnrs);
    // One pick row for each material the filter leaves.
    QCOMPARE(pickTitles(pick).size(), matnrs.size());
    pick->reloadAction(); // hidden for materials: does nothing
    QCOMPARE(pick->searchText(), text);
}

void TestOrderItems::filteredPickSetsPickedMaterial()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(1); // the name row opens the same pick
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    // Only M-200 contains "200", so the pick shows one row.
    pick->searchTextEdited("200");
    // Each pick title is the name, a bar, then the labelled number.
    QCOMPARE(pickTitles(pick), QStringList{"水泥袋裝|物料編號:M-200"});
    // Row 0 of the filtered rows must give M-200; row 0 of the whole list would give M-100
    // instead.
    pick->selectRow(0);
    flow.settle();
    // The pick's result is stored in the header's order, so it is read from there.
    const model::Order &o = items->header()->order();
    QCOMPARE(o.orderItem.matnr, QString("M-200"));
    // price, vstel and zterm are all taken from the price list entry of the picked material.
    QCOMPARE(o.orderItem.price, 352.5f);
    QCOMPARE(o.orderItem.vstel, QString("V100"));
    QCOMPARE(o.orderItem.zterm, QString("0001"));
    // With no quantity yet the quantity row is empty and the total is ¥0.00.
    QCOMPARE(rowValues(*items), (QStringList{"itemNo=M-200", "itemName=水泥袋裝", "itemPrice=352.5",
                                             "orderNumber=", "allPrice=¥0.00"}));
    // The price row opens an entry dialog when selected.
    QCOMPARE(items->row("itemPrice")->editType, EditType::enter);
    QCOMPARE(items->customNameText(), QString("客戶:台北建設"));

    // A quantity typed before another material is picked stays with the order.
    flow.app.context->cart().setCreditValue(100000);
    // Row 3 is the quantity row; the tap below enters "3" in the alert's field.
    items->selectRow(3);
    flow.app.alerts.tap("確定", "3");
    // The pick opens again and row 0 of the unfiltered list, M-100 at 100, is taken.
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    QCOMPARE(items->header()->order().orderItem.matnr, QString("M-100"));
    // The quantity stays 3 and the total is worked out again at the new price: 3 × 100 = ¥300.00.
    QCOMPARE(items->header()->order().orderItem.orderNumber, 3.0f);
    QCOMPARE(items->row("allPrice")->subTitle, QString("¥300.00"));
}

void TestOrderItems::priceDialog_data()
{
    // Texts fed to the amount field in turn, after it is emptied.
    QTest::addColumn<QStringList>("typed");
    // Title of the alert expected on confirming, empty when none should show.
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("message");
    // The order's price once the dialog is gone.
    QTest::addColumn<float>("price");
    // The list price itself passes: the lower bound includes it.
    QTest::newRow("equal to the list price") << QStringList{"352.5"} << ""
                                             << "" << 352.5f;
    QTest::newRow("raised") << QStringList{"400"} << ""
                            << "" << 400.0f;
    // 352.49 is below 352.5, so the alert shows with no message and the price stays.
    QTest::newRow("one cent below") << QStringList{"352.49"} << "輸入金額不得小於原始金額"
                                    << "" << 352.5f;
    // Zero, an empty field and a lone point all fail as numbers, with the same title and message.
    QTest::newRow("zero") << QStringList{"0"} << "請輸入正確的數字"
                          << "無法轉換成數字" << 352.5f;
    QTest::newRow("empty") << QStringList{""} << "請輸入正確的數字"
                           << "無法轉換成數字" << 352.5f;
    QTest::newRow("only a point") << QStringList{"."} << "請輸入正確的數字"
                                  << "無法轉換成數字" << 352.5f;
    // "400x" is refused by the field as typed, so "400" stays and is accepted without an alert.
    QTest::newRow("letters never get in") << QStringList{"400", "400x"} << ""
                                          << "" << 400.0f;
}

void TestOrderItems::priceDialog()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, alert);
    QFETCH(QString, message);
    QFETCH(float, price);
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    // Row 1 of the material pick is M-200, at 352.5.
    pick->selectRow(1);
    flow.settle();
    // Row 2 opens the price dialog.
    items->selectRow(2);
    auto *dialog = qobject_cast<order::EnterNewAmountViewController *>(flow.app.navigator.top());
    QVERIFY(dialog);
    // Both the hint and the prefilled amount come from the list price.
    QCOMPARE(dialog->messageText(), QString("金額不得低於352.5"));
    QCOMPARE(dialog->amountText(), QString("352.5"));
    // Empties the prefilled text, so each row's steps start from an empty field.
    dialog->amountEdited("");
    for (const QString &t : typed)
        dialog->amountEdited(t);
    dialog->enterNewAmountAction();
    flow.settle();
    // Accepted: the dialog is gone, the items screen is back on top and no alert is left.
    if (alert.isEmpty()) {
        QCOMPARE(flow.app.navigator.top(), items);
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        // Refused: the dialog stays on top until closeAction, which leaves the price untouched.
        QCOMPARE(flow.app.navigator.top(), dialog);
        QCOMPARE(flow.app.alerts.shown.last().title, alert);
        QCOMPARE(flow.app.alerts.shown.last().message, message);
        dialog->closeAction();
        flow.settle();
    }
    QCOMPARE(items->header()->order().orderItem.price, price);
    // The row shows the price through model::floatText, so the row and the order agree here.
    QCOMPARE(items->row("itemPrice")->subTitle, model::floatText(price));
    QCOMPARE(items->header()->order().orderItem.kbetr, 352.5f); // the list price stays
}

void TestOrderItems::quantityEntry_data()
{
    // Text entered in the quantity alert.
    QTest::addColumn<QString>("typed");
    // Credit limit set before the entry.
    QTest::addColumn<float>("credit");
    QTest::addColumn<QString>("alert");
    // Quantity row text expected when accepted, empty when refused.
    QTest::addColumn<QString>("shown");
    // M-100 costs 100.
    QTest::newRow("within credit") << "2" << 1000.0f << ""
                                   << "2.0";
    // 10 × 100 = 1000 equals the credit and is still accepted.
    QTest::newRow("exactly the credit") << "10" << 1000.0f << ""
                                        << "10.0";
    // 10.5 × 100 = 1050 is over 1000, so the quantity is refused.
    QTest::newRow("over the credit") << "10.5" << 1000.0f << "已超過信用額度，無法在下單"
                                     << "";
    // Zero is accepted even with no credit, since 0 × 100 = 0.
    QTest::newRow("zero accepted") << "0" << 0.0f << ""
                                   << "0.0";
    // A second point makes the text fail to parse.
    QTest::newRow("not a number") << "1.2.3" << 1000.0f << "無法辨識數字"
                                  << "";
    // An empty entry fails the same way.
    QTest::newRow("empty") << "" << 1000.0f << "無法辨識數字"
                           << "";
    // A leading space is not trimmed, so " 2" fails too.
    QTest::newRow("spaces") << " 2" << 1000.0f << "無法辨識數字"
                            << "";
}

void TestOrderItems::quantityEntry()
{
    QFETCH(QString, typed);
    QFETCH(float, credit);
    QFETCH(QString, alert);
    QFETCH(QString, shown);
    OrderFlow flow;
    auto *items = flow.openItems();
    // Row 0 of the material pick is M-100, at 100 each.
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    flow.app.context->cart().setCreditValue(credit);
    items->selectRow(3);
    // The entry prompt is the last alert shown, with a text field for the quantity.
    const platform::Alert entry = flow.app.alerts.shown.last();
    QCOMPARE(entry.title, QString("請輸入下單數量"));
    QCOMPARE(entry.field->text, QString()); // the row is still empty
    QVERIFY(entry.field->numeric);
    // The field's own filter refuses letters before any parse.
    QVERIFY(!entry.field->accept("0a"));
    QCOMPARE(flow.app.alerts.buttonTitles(), QStringList{"確定"});
    // Taps the one button with the row's text in the field.
    flow.app.alerts.tap("確定", typed);
    if (alert.isEmpty()) {
        // No alert is left, so nothing refused the quantity.
        QVERIFY(flow.app.alerts.shown.isEmpty());
        QCOMPARE(items->row("orderNumber")->subTitle, shown);
        // The order holds the parsed number, e.g. "2.0" gives 2.
        QCOMPARE(items->header()->order().orderItem.orderNumber, model::parseFloat(shown).value());
        // The total is the price 100 times the quantity, e.g. 2 gives currencyText(200).
        QCOMPARE(items->row("allPrice")->subTitle,
                 model::currencyText(100 * model::parseFloat(shown).value()));
    } else {
        QCOMPARE(flow.app.alerts.shown.last().title, alert);
        // A refused entry leaves the row empty and the order's quantity at 0.
        QCOMPARE(items->row("orderNumber")->subTitle, QString());
        QCOMPARE(items->header()->order().orderItem.orderNumber, 0.0f);
    }
}

void TestOrderItems::copiesAskCreditForTheDifference()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())
        ->selectRow(0); // 100 each
    flow.settle();
    context::OrderCartStore &cart = flow.app.context->cart();
    // Credit large enough for the first copy count to pass.
    cart.setCreditValue(100000);
    items->selectRow(3);
    // Quantity 2, so one copy is worth 200.
    flow.app.alerts.tap("確定", "2");
    items->copyOrderAction();
    flow.app.pickers.pick(2); // three copies
    QCOMPARE(items->header()->order().orderPage, 3);
    // The current value counts every copy: 100 × 2 × 3 = 600.
    QCOMPARE(cart.nowOrderValue(), 600.0f);

    // 100 × 2 × 5 − 100 × 2 × 3 = 400 on top of the 600 the order is worth.
    cart.setCreditValue(999);
    items->copyOrderAction();
    // The picker opens on the current count: three copies are row 2.
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 2);
    // ignoreMessage also fails the test if this debug line never comes, so it pins the added value
    // at 400.
    QTest::ignoreMessage(QtDebugMsg, "newAddValue:400.000000");
    // Row 4 is five copies.
    flow.app.pickers.pick(4);
    QCOMPARE(flow.app.alerts.shown.last().title, QString("已超過信用額度，無法在下單"));
    QVERIFY(flow.app.alerts.tap("確定"));
    // The refused pick keeps three copies.
    QCOMPARE(items->header()->order().orderPage, 3);

    // 600 + 400 = 1000 now equals the credit, so five copies pass.
    cart.setCreditValue(1000);
    items->copyOrderAction();
    QTest::ignoreMessage(QtDebugMsg, "newAddValue:400.000000");
    flow.app.pickers.pick(4);
    QCOMPARE(items->header()->order().orderPage, 5);
    QCOMPARE(items->copyCountText(), QString("複製訂單總數  × 5"));
    // The total covers every copy, in the money format of the credit line.
    QCOMPARE(items->row("allPrice")->subTitle, QString("¥1,000.00"));

    // Without the running value a second raise could pass the limit piece by piece.
    items->selectRow(3);
    // Raising the quantity to 3 with five copies gives 100 × 3 × 5 = 1500, over 1000, so it is
    // refused.
    flow.app.alerts.tap("確定", "3");
    QCOMPARE(flow.app.alerts.shown.last().title, QString("已超過信用額度，無法在下單"));
    // The quantity stays 2.
    QCOMPARE(items->header()->order().orderItem.orderNumber, 2.0f);
}

void TestOrderItems::copyCountRowAndPicker()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    flow.app.context->cart().setCreditValue(100000);
    // One copy, the default, hides the copy count row.
    QVERIFY(!items->copyCountShown());
    items->copyOrderAction();
    const platform::WheelPicker picker = flow.app.pickers.wheels.last();
    QCOMPARE(picker.title, QString("選擇複製份數"));
    // Thirty rows, "1" to "30", opening on row 0 for one copy.
    QCOMPARE(picker.rows.size(), 30);
    QCOMPARE(picker.rows.first(), QString("1"));
    QCOMPARE(picker.rows.last(), QString("30"));
    QCOMPARE(picker.initialRow, 0);
    // Row 29 is thirty copies, which shows the count row.
    flow.app.pickers.pick(29);
    QVERIFY(items->copyCountShown());
    QCOMPARE(items->header()->order().orderPage, 30);
    items->copyOrderAction();
    // Reopening starts on the row of the current count.
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 29);
    // Back to one copy hides the row again.
    flow.app.pickers.pick(0);
    QVERIFY(!items->copyCountShown());
    items->copyOrderAction();
    flow.app.pickers.pick(30); // no such row
    // The out-of-range pick changes nothing: the count stays at the one copy picked before.
    QCOMPARE(items->header()->order().orderPage, 1);
}

void TestOrderItems::orderActionReplacesCartAndPresentsConfirmation()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    flow.app.context->cart().setCreditValue(100000);
    // Without a material and a quantity the order is refused with an alert and nothing new is
    // presented.
    items->orderAction();
    QCOMPARE(flow.app.alerts.shown.last().title, QString("請輸入完整資訊"));
    QCOMPARE(flow.app.navigator.layerCount(), 1);
    QVERIFY(flow.app.alerts.tap("確定"));

    // Picks M-100 and then enters 3 as the quantity.
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    items->selectRow(3);
    flow.app.alerts.tap("確定", "3");
    // Turns the notice flag on; it must reach the cart's order.
    items->noticeAction(true);
    items->copyOrderAction();
    // Row 1 is two copies.
    flow.app.pickers.pick(1);
    flow.app.context->cart().setCartOrders({model::Order()}); // dropped by the submission
    // The submission replaces the cart rather than adding to it.
    items->orderAction();
    const auto &cart = flow.app.context->cart();
    QCOMPARE(cart.cartOrders().size(), 1);
    // The cart's one order equals the header's order.
    QCOMPARE(cart.cartOrders().first(), items->header()->order());
    QVERIFY(cart.cartOrders().first().notice);
    // One confirmation line per copy: two copies give two lines.
    QCOMPARE(cart.cartConfirmLines().size(), 2);
    // The quantity goes into kwmeng as text with one decimal.
    QCOMPARE(cart.cartConfirmLines().first().kwmeng, QString("3.0"));
    QCOMPARE(cart.cartConfirmLines().first().bstkd, QString("自備車 "));
    // The confirmation is presented as a second layer over the items screen, with one table row
    // per line.
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QVERIFY(confirm);
    QCOMPARE(flow.app.navigator.layerCount(), 2);
    QCOMPARE(confirm->tableArray().size(), 2);
}

void TestOrderItems::confirmationClosuresNavigate()
{
    // Each pass builds a fresh flow, so the Close button and the order query start from the same
    // state.
    for (const bool close : {true, false}) {
        OrderFlow flow;
        auto *items = flow.openItems();
        flow.app.context->cart().setCreditValue(100000);
        items->selectRow(0);
        qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
        flow.settle();
        items->selectRow(3);
        // One unit of M-100 at 100.
        flow.app.alerts.tap("確定", "1");
        // Submitting presents the confirmation.
        items->orderAction();
        auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
        QVERIFY(confirm);
        // The items screen shows for a moment and asks for prices; it leaves before the answer.
        flow.answers.remove("ZSD_GET_MATNR_PRICE");
        if (close) {
            // Close goes back to the order type screen, two visible screens deep.
            confirm->closeAction(order::OrderConfirmViewController::Button::Close);
            flow.settle();
            QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
            QCOMPARE(flow.app.navigator.visibleStack().size(), 2);
        } else {
            // The history's own query holds the indicator until it is answered.
            flow.answer("ZSD_QUERY_ORDER", OrderFlow::ok({{"orderList", QJsonArray()}}));
            // The order query leaves the order screens for the history.
            confirm->orderQueryAction();
            flow.settle();
            // The order screens go; the history opens on the home tab's root.
            QCOMPARE(flow.app.navigator.visibleStack().size(), 2);
            QVERIFY(qobject_cast<history::OrderHistoryViewController *>(flow.app.navigator.top()));
        }
        // Either way the confirmation layer is gone.
        QCOMPARE(flow.app.navigator.layerCount(), 1);
        QVERIFY(!flow.app.progress.isShown()); // nothing is left swallowing touches
    }
}

// QTEST_GUILESS_MAIN builds a QCoreApplication, with no GUI, and runs the private slots in
// declaration order.
QTEST_GUILESS_MAIN(TestOrderItems)
#include "tst_order_items.moc"
