// Notices in a real window: kova-gateway sends through a real Mosquitto broker, the
// "收到訊息" alert shows over whatever screen is open, Enter or Escape closes it, and
// the notice tab and the home screen follow. Screens are saved as push-1*.png.
#include "BrokerProcess.h"
#include "UiHarness.h"

#include <QTest>

using namespace kova::test;

class TestUiPush : public QObject
{
    Q_OBJECT

private slots:
    void noticeOverOrderScreens();

private:
    static QString noticeTitle(UiHarness &ui, int index)
    {
        QQuickItem *list = ui.find(QStringLiteral("pushList"), 0);
        QQuickItem *cell =
            list ? UiHarness::findWithin(list, QStringLiteral("pushCell_%1").arg(index)) : nullptr;
        QQuickItem *text =
            cell ? UiHarness::findWithin(cell, QStringLiteral("contentText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }
};

void TestUiPush::noticeOverOrderScreens()
{
    UiHarness ui({"--push-broker", "0"});
    BrokerProcess broker(ui.gateway().pushBrokerConfig(), ui.gateway().pushBrokerUrl());
    QVERIFY2(broker.isRunning(), qPrintable(broker.errorString()));
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    // After login the device registers with the gateway and listens.
    QTRY_COMPARE_WITH_TIMEOUT(ui.gateway().requestCount("pushRegistration"), 1, 20'000);
    QTRY_VERIFY_WITH_TIMEOUT(ui.runtime().push().isConnected(), 20'000);

    // Deep in the order screens: the customer's order header.
    QVERIFY(ui.tapText("訂單創建"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.tap("selectRow_0"));
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.waitGone("progressCard", 20'000));

    const QString first = "訂單 0010000001 已出貨 5";
    QVERIFY(!ui.gateway().sendPush("demo", first, "卜特蘭I型水泥(散裝) 出貨 5").isEmpty());
    QVERIFY(ui.find("alertBox", 20'000));
    QCOMPARE(ui.textOf("alertTitle"), QString("收到訊息"));
    QCOMPARE(ui.textOf("alertMessage"), first);
    QCOMPARE(ui.barTitle(), QString("一般訂單")); // over the screen, which stays
    ui.screenshot("push-10-notice-over-order");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QCOMPARE(ui.barTitle(), QString("一般訂單"));

    // The notice tab lists it first, and the home screen shows it as the newest.
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    QTRY_COMPARE(noticeTitle(ui, 0), first);
    QVERIFY(ui.tap("tab_0")); // back where the user was, then back out to home
    QTRY_COMPARE(ui.barTitle(), QString("一般訂單"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("訂單創建"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("科瓦"));
    QTRY_COMPARE(ui.textOf("pushNewsLabel"), first);

    // One that comes while the notice tab is open: the list follows without a pull,
    // and Escape closes the alert too; on a small phone as well.
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    ui.window()->resize(320, 568);
    ui.settle();
    const QString second = "年終盤點：12/31 停止出貨一日，請各區營業處提前安排車輛與提貨時間";
    QVERIFY(!ui.gateway().sendPush("", second).isEmpty());
    QVERIFY(ui.find("alertBox", 20'000));
    QCOMPARE(ui.textOf("alertMessage"), second);
    ui.screenshot("push-11-notice-small");
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("alertBox"));
    QTRY_COMPARE(noticeTitle(ui, 0), second);
    QCOMPARE(noticeTitle(ui, 1), first);
    ui.screenshot("push-12-list-follows");
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiPush test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_push.moc"
