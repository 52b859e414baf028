// The contract road in a real window against kova-gateway, by taps, keys and drags:
// order type, customer, contract list, items, the entry dialog, the side-panel cart
// (opened by its button and by a swipe from the right edge), editing an order in it,
// deleting one by swiping, and the submission with SAP's numbers. Screens are saved
// under screenshots/contract-*.png for a person to look at.
#include "UiHarness.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EditOrderViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"

#include <QPointingDevice>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace kova;
using namespace kova::test;

class TestUiContractRoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { UiHarness::failOnWarnings(); }
    void contractRoadToSap();
    void smallPhone();

private:
    static bool panelOpen(UiHarness &ui)
    {
        const bool open =
            QTest::qWaitFor([&] { return ui.runtime().navigator().isRightPanelOpen(); }) &&
            ui.find(QStringLiteral("allAmountLabel")) != nullptr;
        ui.settle(); // the panel has slid in
        return open;
    }
    // Order type → contract order → the customer of that number → its contract list.
    static order::ContractViewController *openContracts(UiHarness &ui, const QString &kunnr);
    // From the contract list: a contract, an item, the dialog filled by keys, into the cart.
    static bool addToCart(UiHarness &ui, int contractRow, int itemRow, const QString &quantity,
                          int extraCopies, const QString &shotPrefix = {});
    // A horizontal drag of the mouse over `item`, from near its right edge; `whileHeld`
    // runs before the button is let go.
    static void swipeLeft(UiHarness &ui, QQuickItem *item, int dx,
                          const std::function<void()> &whileHeld = {});
};

order::ContractViewController *TestUiContractRoad::openContracts(UiHarness &ui,
                                                                 const QString &kunnr)
{
    if (!qobject_cast<order::ChooseOrderTypeViewController *>(ui.runtime().navigator().top()) &&
        !ui.tapText(QStringLiteral("訂單創建")))
        return nullptr;
    if (!ui.topScreen<order::ChooseOrderTypeViewController>())
        return nullptr;
    ui.waitIdle();
    if (!ui.tap(QStringLiteral("contractView")) || !ui.type(QStringLiteral("searchField"), kunnr) ||
        !ui.tap(QStringLiteral("selectRow_0")))
        return nullptr;
    auto *contracts = ui.topScreen<order::ContractViewController>();
    ui.waitIdle();
    ui.settle();
    return contracts;
}

bool TestUiContractRoad::addToCart(UiHarness &ui, int contractRow, int itemRow,
                                   const QString &quantity, int extraCopies,
                                   const QString &shotPrefix)
{
    if (!ui.tap(QStringLiteral("contractRow_%1").arg(contractRow)) ||
        !ui.topScreen<order::ContractItemsViewController>() || !ui.waitIdle())
        return false;
    if (!shotPrefix.isEmpty())
        ui.screenshot(shotPrefix + "-items");
    if (!ui.tap(QStringLiteral("itemRow_%1").arg(itemRow)) ||
        !ui.topScreen<order::EnterOrderInfoViewController>())
        return false;
    ui.settle();
    if (!ui.tap(QStringLiteral("orderTypeButton")) || !ui.find(QStringLiteral("pickerWheel")))
        return false;
    ui.key(Qt::Key_Return);
    if (!ui.waitGone(QStringLiteral("pickerSheet")) || !ui.tap(QStringLiteral("itemAmtTextField")))
        return false;
    ui.typeKeys(quantity);
    if (!ui.tap(QStringLiteral("preDeliveryLocation")))
        return false;
    ui.typeKeys(QStringLiteral("台北市信義區工地"));
    if (extraCopies > 0) {
        if (!ui.tap(QStringLiteral("copyOrderButton")) || !ui.find(QStringLiteral("pickerWheel")))
            return false;
        for (int i = 0; i < extraCopies; ++i)
            ui.key(Qt::Key_Down);
        ui.key(Qt::Key_Return);
        if (!ui.waitGone(QStringLiteral("pickerSheet")))
            return false;
    }
    if (!shotPrefix.isEmpty())
        ui.screenshot(shotPrefix + "-entry-filled");
    if (!ui.tap(QStringLiteral("addToCartButton")))
        return false;
    // Back on the contract list, with the cart open beside it.
    return ui.topScreen<order::ContractViewController>() && panelOpen(ui);
}

void TestUiContractRoad::swipeLeft(UiHarness &ui, QQuickItem *item, int dx,
                                   const std::function<void()> &whileHeld)
{
    (void)QQuickTest::qWaitForPolish(ui.window());
    const QPoint from = item->mapToScene(QPointF(item->width() - 20, item->height() / 2)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, Qt::NoModifier, from);
    constexpr int steps = 15;
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(ui.window(), from - QPoint(dx * i / steps, 0), 16);
    if (whileHeld)
        whileHeld();
    QTest::mouseRelease(ui.window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(dx, 0), 16);
    ui.settle();
}

void TestUiContractRoad::contractRoadToSap()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    auto *contracts = openContracts(ui, "0000100001");
    QVERIFY(contracts);
    QTRY_COMPARE(ui.barTitle(), QString("合約訂單"));
    QCOMPARE(ui.textOf("customNameLabel"), QString("客戶:宏達營造股份有限公司"));
    QTRY_VERIFY(ui.textOf("creditsLabel") != "¥0.00");
    // Valid today: two contracts; the expired and the future one are not offered.
    QCOMPARE(ui.textOf("contractNumber_0"), QString("0040000001"));
    QCOMPARE(ui.textOf("contractNumber_1"), QString("0040000006"));
    QVERIFY(!ui.find("contractRow_2", 0));
    ui.screenshot("contract-01-list");

    // The entry dialog says what is missing, by keyboard.
    QVERIFY(ui.tap("contractRow_0"));
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.waitIdle());
    QCOMPARE(ui.textOf("amountLabel_0"), QString("合約剩餘  800.0"));
    ui.screenshot("contract-02-items");
    QVERIFY(ui.tap("itemRow_0"));
    QVERIFY(ui.topScreen<order::EnterOrderInfoViewController>());
    ui.screenshot("contract-03-entry");
    QVERIFY(ui.tap("addToCartButton"));
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("請輸入完整資料"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    // Escape leaves the dialog without adding anything.
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());
    // The list reloads as it comes back: a person waits for it before tapping back.
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.topScreen<order::ContractViewController>());

    QVERIFY(addToCart(ui, 0, 0, "12.5", 1, "contract-04"));
    QVERIFY(ui.find("cartCell_0"));
    QCOMPARE(ui.textOf("orderPageLabel"), QString(" × 2")); // the only order so far
    ui.screenshot("contract-05-cart");
    QVERIFY(ui.tap("closeCartButton"));
    QVERIFY(ui.waitGone("allAmountLabel"));
    // The bar button says how many orders wait, and opens the cart.
    QCOMPARE(ui.textOf("rightBarButton"), QString("購物車(1)"));
    QVERIFY(ui.tap("rightBarButton"));
    QVERIFY(panelOpen(ui));
    QVERIFY(ui.tap("closeCartButton"));
    QVERIFY(ui.waitGone("allAmountLabel"));
    // The nearly used-up contract: more than remains is refused at once.
    QVERIFY(ui.tap("contractRow_1"));
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("itemRow_0"));
    QVERIFY(ui.topScreen<order::EnterOrderInfoViewController>());
    QVERIFY(ui.tap("itemAmtTextField"));
    ui.typeKeys("9");
    QVERIFY(ui.tap("preDeliveryLocation"));
    ui.typeKeys("工地");
    QVERIFY(ui.tap("orderTypeButton"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QVERIFY(ui.tap("addToCartButton"));
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("下單數量超過上限"));
    ui.screenshot("contract-06-beyond-contract");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.topScreen<order::ContractItemsViewController>());
    QVERIFY(ui.waitIdle()); // the list reloads as it comes back
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    QVERIFY(addToCart(ui, 1, 0, "3", 0));
    QVERIFY(ui.find("cartCell_1"));
    // Escape closes the panel; a swipe from the right edge brings it back (touch).
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("allAmountLabel"));
    QVERIFY(!ui.runtime().navigator().isRightPanelOpen());
    {
        QPointingDevice *finger = QTest::createTouchDevice();
        const int y = ui.window()->height() / 2;
        const int right = ui.window()->width() - 2;
        QTest::touchEvent(ui.window(), finger).press(0, QPoint(right, y));
        for (int i = 1; i <= 15; ++i) {
            QTest::qWait(16);
            QTest::touchEvent(ui.window(), finger).move(0, QPoint(right - 16 * i, y));
        }
        QTest::touchEvent(ui.window(), finger).release(0, QPoint(right - 240, y));
    }
    QVERIFY(panelOpen(ui));
    QVERIFY(ui.find("cartCell_1"));
    ui.settle();
    ui.screenshot("contract-07-cart-by-edge-swipe");

    // Editing the first order: quantity and copies, then save.
    QVERIFY(ui.tap("cartCell_0"));
    auto *edit = ui.topScreen<order::EditOrderViewController>();
    QVERIFY(edit);
    QTRY_COMPARE(ui.barTitle(), QString("訂單編輯"));
    ui.screenshot("contract-08-edit");
    QVERIFY(ui.tap("infoRow_7"));
    QVERIFY(ui.find("alertField"));
    QTest::keyClick(ui.window(), Qt::Key_A, Qt::ControlModifier);
    ui.typeKeys("10");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QTRY_COMPARE(ui.find("infoRow_7")->property("valueText").toString(), QString("10.0"));
    QVERIFY(ui.tap("copyOrderRow"));
    QVERIFY(ui.find("pickerWheel"));
    ui.key(Qt::Key_Down);
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("pickerSheet"));
    QTRY_COMPARE(ui.find("copyCountRow")->property("valueText").toString(),
                 QString("複製訂單總數  × 3"));
    ui.screenshot("contract-09-edited");
    QVERIFY(ui.tap("saveButton"));
    QVERIFY(panelOpen(ui));
    QTRY_COMPARE(UiHarness::findWithin(ui.find("cartCell_0"), "orderNumberLabel")
                     ->property("text")
                     .toString(),
                 QString(" × 10.0"));
    QCOMPARE(ui.runtime().context().cart().cartOrders().first().orderPage, 3);
    ui.screenshot("contract-10-cart-after-edit");

    // Deleting the second order by swiping it all the way aside.
    QQuickItem *second = ui.find("cartCell_1");
    QVERIFY(second);
    swipeLeft(ui, second, 160, [&] { ui.screenshot("contract-11-swiping"); });
    QVERIFY(ui.waitGone("cartCell_1"));
    QCOMPARE(ui.runtime().context().cart().cartOrders().size(), 1);

    // The submission: one line per copy, each with its SAP number.
    ui.gateway().resetStats();
    QVERIFY(ui.tap("orderButton"));
    QVERIFY(ui.topScreen<order::OrderConfirmViewController>());
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    QVERIFY(ui.find("confirmLine_2"));
    ui.screenshot("contract-12-confirm");
    QVERIFY(ui.tap("confirmButton"));
    QVERIFY(ui.waitIdle());
    QCOMPARE(ui.gateway().requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
    for (const char *row : {"statusRow_0", "statusRow_1", "statusRow_2"})
        QVERIFY(ui.find(row));
    QVERIFY(!ui.findText("下單失敗", 0));
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());
    ui.screenshot("contract-13-placed");
    QVERIFY(ui.tap("closeButton"));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
}

void TestUiContractRoad::smallPhone()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.window()->resize(320, 568);
    ui.settle();
    QVERIFY(ui.login());
    // A customer without contracts says so.
    QVERIFY(openContracts(ui, "0000100002"));
    QVERIFY(ui.find("noContractLabel"));
    ui.screenshot("contract-small-00-no-contract");
    QVERIFY(ui.tap("leftBarButton"));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());

    QVERIFY(openContracts(ui, "0000100003"));
    ui.screenshot("contract-small-01-list");
    QVERIFY(addToCart(ui, 0, 1, "40", 0, "contract-small-02"));
    ui.screenshot("contract-small-03-cart");
    QVERIFY(ui.tap("cartCell_0"));
    QVERIFY(ui.topScreen<order::EditOrderViewController>());
    ui.settle();
    ui.screenshot("contract-small-04-edit");
    // Cancel changes nothing.
    QVERIFY(ui.tap("infoRow_4"));
    QVERIFY(ui.find("alertField"));
    ui.typeKeys("上午");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tap("leftBarButton"));
    QVERIFY(panelOpen(ui));
    QVERIFY(ui.runtime().context().cart().cartOrders().first().transportRemark.isEmpty());
    // The visible delete button removes the last order; the empty cart cannot be sent.
    QVERIFY(ui.tap("deleteButton_0"));
    QVERIFY(ui.find("emptyCartLabel"));
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.textOf("alertTitle", 100), QString("沒有物料"));
    ui.screenshot("contract-small-05-empty-cart");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    ui.key(Qt::Key_Escape); // the panel
    QVERIFY(ui.waitGone("allAmountLabel"));
    // An empty cart leaves without asking.
    QVERIFY(ui.tap("leftBarButton"));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiContractRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_contract_road.moc"
