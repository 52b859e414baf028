// 再下一單 in a real window against kova-gateway: an order placed by taps and typing,
// then placed again from its confirmation and from the order history's detail, each
// time to SAP numbers by a few taps and no typing. The harness counts what the test
// does; the gateway shows the new orders under new line ids.
#include "UiHarness.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace kova;
using namespace kova::test;

class TestUiRepeatOrder : public QObject
{
    Q_OBJECT

private slots:
    void repeatFromConfirmationAndHistory();

private:
    static QString rowValue(UiHarness &ui, const char *row)
    {
        const QQuickItem *item = ui.find(QString("orderRow_") + row);
        return item ? item->property("valueText").toString() : QString();
    }
    // On the items screen a repeat opened: the material and quantity are in.
    static bool itemsFilled(UiHarness &ui, const QString &quantity)
    {
        if (!ui.topScreen<order::OrderItemsViewController>())
            return false;
        const bool filled = QTest::qWaitFor([&] {
            return !rowValue(ui, "itemNo").isEmpty() && rowValue(ui, "orderNumber") == quantity;
        });
        return filled && ui.waitIdle();
    }
    // Submits the confirmation on screen; its controller once SAP has answered.
    static order::OrderConfirmViewController *submit(UiHarness &ui)
    {
        if (!ui.tap("confirmButton") || !ui.waitIdle() || !ui.find("statusRow_0"))
            return nullptr;
        return ui.topScreen<order::OrderConfirmViewController>();
    }
};

void TestUiRepeatOrder::repeatFromConfirmationAndHistory()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    const QJsonArray before = ui.gateway().placedOrders();

    // The first order, as a new user places one.
    QVERIFY(ui.tapText("訂單創建"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.find("orderRow_tvstz", 10'000));
    QVERIFY(ui.chooseInSheet("orderRow_transType"));
    QVERIFY(ui.answerTextAlert("orderRow_ysdd", "新北市板橋區工地"));
    QVERIFY(ui.chooseInSheet("orderRow_inco1"));
    QTRY_VERIFY(!rowValue(ui, "inco1").isEmpty());
    QVERIFY(ui.tap("nextButton"));
    QVERIFY(ui.topScreen<order::OrderItemsViewController>());
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("orderRow_itemNo"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_VERIFY_WITH_TIMEOUT(!rowValue(ui, "itemNo").isEmpty(), 10'000);
    QVERIFY(ui.waitIdle());
    QVERIFY(ui.tap("orderRow_orderNumber"));
    QVERIFY(ui.type("alertField", "3"));
    QVERIFY(ui.tap("alertButton_確定"));
    QTRY_COMPARE(rowValue(ui, "orderNumber"), QString("3.0"));
    const QString material = rowValue(ui, "itemNo");
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    order::OrderConfirmViewController *first = submit(ui);
    QVERIFY(first);
    const QString firstNumber = first->tableArray().first().sapOrderNo;
    QVERIFY(!firstNumber.isEmpty());
    QVERIFY(ui.find("repeatButton_0"));
    ui.screenshot("repeat-01-confirm-390");

    // Again from the confirmation: items filled, then 下單 and 確認下單.
    ui.resetCounts();
    QVERIFY(ui.tap("repeatButton_0"));
    QVERIFY(itemsFilled(ui, "3.0"));
    QCOMPARE(rowValue(ui, "itemNo"), material);
    ui.screenshot("repeat-02-items-filled");
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    order::OrderConfirmViewController *second = submit(ui);
    QVERIFY(second);
    const QString secondNumber = second->tableArray().first().sapOrderNo;
    QVERIFY(!secondNumber.isEmpty() && secondNumber != firstNumber);
    qInfo("repeat from the confirmation: %d taps, %d keys", ui.tapCount(), ui.keyCount());
    QVERIFY(ui.tapCount() <= 6);
    QCOMPARE(ui.keyCount(), 0);

    // The smallest phone: the line's button beside its SAP number.
    ui.window()->resize(320, 568);
    ui.screenshot("repeat-03-confirm-320");

    // Home again, then from the history: its newest order is the one just placed.
    QVERIFY(ui.tap("closeButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    ui.resetCounts();
    QVERIFY(ui.tap("functionRow_訂單查詢"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.tap("historyRow_0"));
    QVERIFY(ui.find("repeatOrderButton"));
    QVERIFY(ui.findText(secondNumber));
    ui.screenshot("repeat-04-history-detail-320");
    ui.window()->resize(390, 844);
    ui.screenshot("repeat-05-history-detail-390");
    QVERIFY(ui.tap("repeatOrderButton"));
    QVERIFY(itemsFilled(ui, "3.0"));
    QCOMPARE(rowValue(ui, "itemNo"), material);
    QVERIFY(ui.tap("orderButton"));
    QTRY_COMPARE(ui.barTitle(), QString("確認下單"));
    order::OrderConfirmViewController *third = submit(ui);
    QVERIFY(third);
    const QString thirdNumber = third->tableArray().first().sapOrderNo;
    QVERIFY(!thirdNumber.isEmpty() && thirdNumber != secondNumber && thirdNumber != firstNumber);
    qInfo("repeat from the history: %d taps from home, %d keys", ui.tapCount(), ui.keyCount());
    QVERIFY(ui.tapCount() <= 6);
    QCOMPARE(ui.keyCount(), 0);

    // On the gateway: three sales orders, each under line ids of its own, alike in
    // customer, material, quantity and header.
    const QJsonArray after = ui.gateway().placedOrders();
    QCOMPARE(after.size(), before.size() + 3);
    QSet<QString> numbers, lineIds, orderIds;
    const QJsonObject placed = after.at(before.size()).toObject();
    for (qsizetype i = before.size(); i < after.size(); ++i) {
        const QJsonObject order = after.at(i).toObject();
        numbers << order.value("vbeln").toString();
        lineIds << order.value("orderSeq").toString();
        orderIds << order.value("rootSeq").toString();
        for (const char *key : {"kunnr", "auart", "matnr", "bstkd", "ysdd", "inco1", "vstel"})
            QCOMPARE(order.value(key).toString(), placed.value(key).toString());
        QCOMPARE(order.value("kwmeng").toDouble(), 3.0);
    }
    QCOMPARE(numbers, (QSet<QString>{firstNumber, secondNumber, thirdNumber}));
    QCOMPARE(lineIds.size(), 3);
    QCOMPARE(orderIds.size(), 3);
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiRepeatOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_repeat_order.moc"
