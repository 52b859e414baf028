// The login screen in a real window against kova-gateway: typing, tapping, the
// failure alert, the busy indicator swallowing a second tap, and the tab bar.
#include "UiHarness.h"
#include "shell/LoginViewController.h"

#include <QGuiApplication>
#include <QTest>

using namespace kova::test;

class TestUiLogin : public QObject
{
    Q_OBJECT

private slots:
    void wrongPasswordShowsAlert();
    void doubleTapSendsOneRequest();
    void loginOpensTabBar();
    void forcedUpdateAlertOverLogin();
};

void TestUiLogin::wrongPasswordShowsAlert()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.screenshot("login");
    QVERIFY(ui.type("userNameTextField", "demo"));
    QVERIFY(ui.type("passwordTextField", "wrong"));
    QVERIFY(ui.tap("loginButton"));
    QVERIFY(ui.findText("登入失敗", 20'000));
    ui.screenshot("login-failed");
    QVERIFY(ui.tapText("確定"));
    ui.settle();
    QVERIFY(!ui.runtime().alerts().visible());
    // The fields keep what was typed.
    QCOMPARE(ui.find("userNameTextField")->property("text").toString(), QString("demo"));
}

void TestUiLogin::doubleTapSendsOneRequest()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.gateway().resetStats();
    // The login reply is held for 1500 ms, so the second tap 100 ms later lands while the first
    // request is still waiting.
    QVERIFY(ui.gateway().setFault("delay", 1500, "login"));
    QVERIFY(ui.type("userNameTextField", "demo"));
    QVERIFY(ui.type("passwordTextField", "kova2026"));
    QVERIFY(ui.tap("loginButton"));
    QTest::qWait(100);
    ui.screenshot("login-busy");
    QVERIFY(ui.tap("loginButton")); // lands on the indicator's touch shield
    // Waiting for the navigator's second layer lets the single login finish before the request
    // count is read.
    QTRY_COMPARE_WITH_TIMEOUT(ui.runtime().navigator().layerCount(), 2, 20'000);
    // The delay is cleared before the count, so later tests in this run are not slowed.
    ui.gateway().clearFault();
    QCOMPARE(ui.gateway().requestCount("login"), 1);
}

void TestUiLogin::loginOpensTabBar()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    for (const char *tab : {"首頁", "留言板", "通知", "更多"})
        QVERIFY2(ui.findText(tab), tab);
    ui.screenshot("tabbar");
    // The login fields were cleared once the tab bar had appeared.
    auto *login =
        qobject_cast<kova::shell::LoginViewController *>(ui.runtime().navigator().layerRoot(0));
    QVERIFY(login);
    QCOMPARE(login->userName(), QString());
    QCOMPARE(login->password(), QString());
}

void TestUiLogin::forcedUpdateAlertOverLogin()
{
    // The version code "0023" passed on the command line makes the start-up show the update alert.
    UiHarness ui({"--version-code", "0023"});
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.findText("有新版本", 20'000));
    QVERIFY(ui.findText("立刻更新"));
    // No cancel button within 300 ms means the update cannot be put off; the alert is already
    // drawn, so a short look suffices.
    QVERIFY(!ui.findText("取消", 300));
    ui.screenshot("login-forced-update");
}

int main(int argc, char **argv)
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiLogin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_login.moc"
