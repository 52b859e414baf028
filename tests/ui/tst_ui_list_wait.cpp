// The order header while the gateway holds a list it needs: the window goes on drawing
// and answering, the waiting card says what it waits for, and Back leaves at once.
#include "UiHarness.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/OrderHeaderViewController.h"

#include <QGuiApplication>
#include <QTest>

#include <atomic>

using namespace kova;
using namespace kova::test;

class TestUiListWait : public QObject
{
    Q_OBJECT

private slots:
    void headerWhileOrderTypesStall();
};

void TestUiListWait::headerWhileOrderTypesStall()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // Every order-type list request from here on is read and never answered: the login
    // warm-up's, and any the header would send.
    QVERIFY(ui.gateway().setFault("stall", 0, "orderTypeList"));
    QVERIFY(ui.login());
    QTRY_COMPARE_WITH_TIMEOUT(ui.gateway().requestCount("orderTypeList"), 1, 10'000);

    QVERIFY(ui.tapText("訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.topScreen<order::ChooseOrderTypeViewController>());
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap(ui.find("selectRow_0")));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.topScreen<order::OrderHeaderViewController>());

    // The card stays up for the order types once the credit query is over.
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("progressMessage", 0), QString("讀取資料中…"), 10'000);
    QVERIFY(ui.find("progressCard"));

    // The window keeps producing frames while the list is held.
    std::atomic<int> frames = 0;
    const QMetaObject::Connection counting = QObject::connect(
        ui.window(), &QQuickWindow::frameSwapped, ui.window(), [&frames] { ++frames; },
        Qt::DirectConnection);
    QTRY_VERIFY_WITH_TIMEOUT(frames.load() > 10, 10'000);
    QObject::disconnect(counting);
    QVERIFY(ui.runtime().progress().isShown());
    QVERIFY(
        ui.runtime().context().referenceLists().isFetching(context::ReferenceListKind::OrderType));
    // The header shares the warm-up's request instead of sending its own.
    QCOMPARE(ui.gateway().requestCount("orderTypeList"), 1);
    ui.screenshot("list-wait-card");

    // Back, by the bar's button, while the list is still held.
    QVERIFY(ui.tap("backButton"));
    QTRY_VERIFY(ui.topScreen<order::ChooseOrderTypeViewController>(0));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(!ui.runtime().progress().isShown());
    QVERIFY(ui.waitGone("progressCard"));
    QVERIFY(ui.find("normalView")); // the order type screen takes taps again

    // Again, leaving by the back key this time; the list is still held.
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap(ui.find("selectRow_0")));
    QVERIFY(ui.topScreen<order::OrderHeaderViewController>());
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("progressMessage", 0), QString("讀取資料中…"), 10'000);
    ui.key(Qt::Key_Escape);
    QTRY_VERIFY(ui.topScreen<order::ChooseOrderTypeViewController>(0));
    QVERIFY(ui.waitGone("progressCard"));
    QCOMPARE(ui.gateway().requestCount("orderTypeList"), 1);
    QVERIFY(ui.gateway().clearFault());
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiListWait test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ui_list_wait.moc"
