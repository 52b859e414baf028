// The order history in a real window against kova-gateway, by mouse and keyboard, at
// 320×568: the period, a customer or an order number, an order's detail, a new
// quantity, and the list showing it after the way back.
#include "UiHarness.h"

#include <QTest>

using namespace kova::test;

class TestUiHistory : public QObject
{
    Q_OBJECT

private slots:
    void queryOpenModifyAndBack();
};

void TestUiHistory::queryOpenModifyAndBack()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    // On the smallest phone the app is meant for: the form and the rows must still fit.
    ui.window()->resize(320, 568);
    QVERIFY(ui.login());
    QVERIFY(ui.tap("functionRow_訂單查詢"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單查詢"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    // The last week's orders show at once.
    QVERIFY(ui.find("historyRow_0"));
    ui.screenshot("history-01-last-week");

    // The date picker opens on the button's date; Escape leaves it as it was.
    const QString start = ui.textOf("startDateButton");
    QVERIFY(ui.tap("startDateButton"));
    QVERIFY(ui.find("dayWheel"));
    ui.screenshot("history-02-date-picker");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("pickerSheet"));
    QCOMPARE(ui.textOf("startDateButton"), start);

    // By order number: the field takes the keyboard.
    QVERIFY(ui.tap("queryByOrderNumber"));
    ui.typeKeys("0010000005");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.find("historyRow_0"));
    QVERIFY(!ui.find("historyRow_1", 200));
    ui.screenshot("history-03-by-order-number");

    // By customer: the field opens the pick list.
    QVERIFY(ui.tap("queryByCustomer"));
    QVERIFY(ui.type("searchField", "0000100001"));
    QVERIFY(ui.tap("selectRow_0"));
    QVERIFY(ui.waitGone("searchField"));
    QTRY_COMPARE(ui.textOf("queryTypeInfoTextField"), QString("宏達營造股份有限公司(0000100001)"));
    QVERIFY(ui.tap("queryButton"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.find("historyRow_0"));
    ui.screenshot("history-04-by-customer");

    // The detail, a new quantity through the alert, and the reloaded order.
    QVERIFY(ui.tap("historyRow_0"));
    QVERIFY(ui.find("modifyOrderButton"));
    ui.screenshot("history-05-detail");
    QVERIFY(ui.tap("modifyOrderButton"));
    QVERIFY(ui.find("alertField"));
    ui.key(Qt::Key_A, Qt::ControlModifier);
    ui.typeKeys("48");
    ui.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(ui.textOf("alertTitle", 100), QString("修改成功"), 20'000);
    ui.screenshot("history-06-modified");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QTRY_COMPARE(ui.find("detailRow_7")->property("valueText").toString(), QString("48.0"));
    ui.screenshot("history-07-reloaded");

    // Back: the list asks SAP again and shows the new quantity.
    ui.gateway().resetStats();
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.find("queryButton"));
    QTRY_COMPARE_WITH_TIMEOUT(ui.gateway().requestCount("ZSD_QUERY_ORDER"), 1, 10'000);
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.findText("開單數量 48.0"));
    ui.screenshot("history-08-list-after-change");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiHistory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_history.moc"
