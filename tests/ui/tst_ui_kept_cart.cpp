// A cart filled by taps survives a restart of the app: after the login the user is
// told how many orders wait, lands beside them with the cart's count in the bar, and
// submits them by taps; the customer then stands first in the next customer pick.
// Screens are saved under screenshots/kept-cart-*.png.
#include "UiHarness.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"

#include <QTest>

using namespace kova;
using namespace kova::test;

// Walks one cart through two runs of the app in a single harness. addToCart is the only helper,
// and the two cart lines share it.
class TestUiKeptCart : public QObject
{
    Q_OBJECT

private slots:
    void cartComesBackAfterRestart();

private:
    static bool addToCart(UiHarness &ui, int contractRow, const QString &quantity);
};

// Adds the first item of contract row `contractRow` with `quantity` and the default order type.
// Returns false at the first step whose screen or control does not come. On success the contract
// list is on top again with the cart panel closed, so the next call can tap another contract row.
bool TestUiKeptCart::addToCart(UiHarness &ui, int contractRow, const QString &quantity)
{
    if (!ui.tap(QStringLiteral("contractRow_%1").arg(contractRow)) ||
        !ui.topScreen<order::ContractItemsViewController>() || !ui.waitIdle())
        return false;
    if (!ui.tap(QStringLiteral("itemRow_0")) ||
        !ui.topScreen<order::EnterOrderInfoViewController>())
        return false;
    ui.settle();
    if (!ui.tap(QStringLiteral("orderTypeButton")) || !ui.find(QStringLiteral("pickerWheel")))
        return false;
    // Return accepts the wheel's current row, the first order type offered.
    ui.key(Qt::Key_Return);
    if (!ui.waitGone(QStringLiteral("pickerSheet")) || !ui.tap(QStringLiteral("itemAmtTextField")))
        return false;
    ui.typeKeys(quantity);
    if (!ui.tap(QStringLiteral("preDeliveryLocation")))
        return false;
    ui.typeKeys(QStringLiteral("台北市信義區工地"));
    if (!ui.tap(QStringLiteral("addToCartButton")))
        return false;
    // Adding to the cart brings back the contract list and opens the cart in the right panel; both
    // must hold before the panel is closed.
    if (!ui.topScreen<order::ContractViewController>() ||
        !QTest::qWaitFor([&] { return ui.runtime().navigator().isRightPanelOpen(); }))
        return false;
    ui.settle();
    // Success is judged by allAmountLabel leaving the window once the close button is tapped.
    if (!ui.tap(QStringLiteral("closeCartButton")))
        return false;
    return ui.waitGone(QStringLiteral("allAmountLabel"));
}

void TestUiKeptCart::cartComesBackAfterRestart()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(ui.tapText(QStringLiteral("訂單創建")));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    ui.waitIdle();
    QVERIFY(ui.tap(QStringLiteral("contractView")));
    QVERIFY(ui.type(QStringLiteral("searchField"), QStringLiteral("0000100001")));
    QVERIFY(ui.tap(QStringLiteral("selectRow_0")));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    ui.waitIdle();
    ui.settle();
    // Two lines from two contracts, one with a decimal quantity, so the kept cart has more than
    // one order to bring back.
    QVERIFY(addToCart(ui, 0, QStringLiteral("12.5")));
    QVERIFY(addToCart(ui, 1, QStringLiteral("3")));
    // The bar button shows the number of cart orders, here 2.
    QCOMPARE(ui.textOf(QStringLiteral("rightBarButton")), QStringLiteral("購物車(2)"));
    ui.screenshot(QStringLiteral("kept-cart-01-filled"));

    // The app ends without anything being sent, and starts again.
    QVERIFY2(ui.restart(), qPrintable(ui.error()));
    // Straight after the restart and before the login the cart in memory is empty. What appears
    // later was therefore restored after the login, not carried over in memory.
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());
    QVERIFY(ui.login());
    // The login tells of both waiting orders; Return answers the alert and the app lands on the
    // contract list.
    QTRY_COMPARE(ui.textOf(QStringLiteral("alertTitle"), 100),
                 QStringLiteral("購物車中有 2 筆未送出的訂單"));
    ui.screenshot(QStringLiteral("kept-cart-02-told"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone(QStringLiteral("alertBox")));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    QVERIFY(ui.waitIdle());
    ui.settle();
    QCOMPARE(ui.textOf(QStringLiteral("rightBarButton")), QStringLiteral("購物車(2)"));
    ui.screenshot(QStringLiteral("kept-cart-03-back"));

    // Submitted from the kept cart by taps: each line with its SAP number.
    ui.gateway().resetStats();
    QVERIFY(ui.tap(QStringLiteral("rightBarButton")));
    QTRY_VERIFY(ui.runtime().navigator().isRightPanelOpen());
    // cartCell_1 existing shows both kept lines are listed, not just the first.
    QVERIFY(ui.find(QStringLiteral("cartCell_1")));
    ui.settle();
    QVERIFY(ui.tap(QStringLiteral("orderButton")));
    QVERIFY(ui.topScreen<order::OrderConfirmViewController>());
    QVERIFY(ui.find(QStringLiteral("confirmLine_1")));
    QVERIFY(ui.tap(QStringLiteral("confirmButton")));
    QVERIFY(ui.waitIdle());
    // Stats were reset just before the cart opened, so this counts the submission alone: both
    // lines go out in one create request.
    QCOMPARE(ui.gateway().requestCount(QStringLiteral("ZSD_CREATE_EIP_ORDER2")), 1);
    QVERIFY(ui.find(QStringLiteral("statusRow_0")));
    QVERIFY(ui.find(QStringLiteral("statusRow_1")));
    QVERIFY(!ui.findText(QStringLiteral("下單失敗"), 0));
    ui.screenshot(QStringLiteral("kept-cart-04-placed"));
    // Submitting empties the cart, which is why no alert is expected at the next login.
    QVERIFY(ui.runtime().context().cart().cartOrders().isEmpty());

    // Nothing is waiting any more at the next start.
    QVERIFY(ui.tap(QStringLiteral("closeButton")));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QVERIFY2(ui.restart(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    ui.settle();
    // No alert within 500 ms of the login: nothing was kept this time.
    QVERIFY(!ui.find(QStringLiteral("alertBox"), 500));

    // The customer just ordered for stands first in the next pick, under its heading.
    QVERIFY(ui.tapText(QStringLiteral("訂單創建")));
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    ui.waitIdle();
    QVERIFY(ui.tap(QStringLiteral("contractView")));
    // The customer pick opens with a recent-customers heading, and its first row is the customer
    // just ordered for.
    QVERIFY(ui.findText(QStringLiteral("最近的客戶")));
    QCOMPARE(ui.textOf(QStringLiteral("selectRow_0")), QStringLiteral("宏達營造股份有限公司"));
    ui.screenshot(QStringLiteral("kept-cart-05-recent-customer"));
    QVERIFY(ui.tap(QStringLiteral("selectRow_0")));
    QVERIFY(ui.topScreen<order::ContractViewController>());
    QTRY_COMPARE(ui.textOf(QStringLiteral("customNameLabel")),
                 QStringLiteral("客戶:宏達營造股份有限公司"));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiKeptCart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_kept_cart.moc"
