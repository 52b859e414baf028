// The More tab and the push history tab in a real window against kova-gateway, by
// mouse and keyboard: each More screen, a password change and a login with the new
// password, logout and a second user, and the notices paged and refreshed. Screens
// are saved under screenshots/more-*.png and push-*.png.
#include "UiHarness.h"

#include <QFont>
#include <QJsonDocument>
#include <QTest>

using namespace kova::test;

class TestUiMore : public QObject
{
    Q_OBJECT

private slots:
    void moreScreens();
    void updateLinkInMenu();
    void appearanceFromMenu();
    void passwordChangeThenLogin();
    void secondUserStartsClean();
    void pushHistoryPages();

private:
    static bool answerAlert(UiHarness &ui, const QString &title, const QString &button)
    {
        if (ui.textOf(QStringLiteral("alertTitle")) != title)
            return false;
        return ui.tap(QStringLiteral("alertButton_") + button) &&
               ui.waitGone(QStringLiteral("alertBox"));
    }
    static bool openMore(UiHarness &ui)
    {
        return ui.tap(QStringLiteral("tab_3")) &&
               QTest::qWaitFor([&] { return ui.barTitle() == QStringLiteral("更多"); }, 5000);
    }
    // The notice text of the cell at `index`, empty when no such cell is drawn.
    static QString noticeTitle(UiHarness &ui, int index)
    {
        QQuickItem *cell = UiHarness::findWithin(ui.find(QStringLiteral("pushList")),
                                                 QStringLiteral("pushCell_%1").arg(index));
        QQuickItem *text =
            cell ? UiHarness::findWithin(cell, QStringLiteral("contentText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }
    static bool replaceText(UiHarness &ui, const QString &field, const QString &text)
    {
        if (!ui.tap(field))
            return false;
        ui.key(Qt::Key_A, Qt::ControlModifier);
        ui.typeKeys(text);
        return true;
    }
};

void TestUiMore::moreScreens()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(openMore(ui));
    const QQuickItem *version = ui.find("moreRow_目前版本");
    QVERIFY(version);
    QVERIFY(version->property("detailText").toString().startsWith("UAT "));
    QVERIFY(!version->property("isTappable").toBool()); // no update announced
    ui.screenshot("more-01-menu");

    // About: the shipped document, styled.
    QVERIFY(ui.tap("moreRow_關於科瓦"));
    QTRY_COMPARE(ui.barTitle(), QString("關於科瓦"));
    QTRY_VERIFY(ui.find("aboutTextView")->property("text").toString().contains("主要功能"));
    ui.screenshot("more-02-about");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));

    // Contact: the telephone rows dial; this desktop has no program for "tel:".
    QVERIFY(ui.tap("moreRow_聯絡我們"));
    QTRY_COMPARE(ui.barTitle(), QString("聯絡我們"));
    ui.screenshot("more-03-contact");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent"); // no freedesktop tools, whatever this machine has
    QVERIFY(ui.tap("contactRow_2"));
    QVERIFY(ui.find("alertBox"));
    qputenv("PATH", path);
    QCOMPARE(ui.textOf("alertTitle"), QString("無法撥號"));
    QVERIFY(ui.textOf("alertMessage").contains("02-25071688"));
    ui.screenshot("more-04-contact-no-dialer");
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.tap("contactRow_0")); // the address row does nothing
    ui.settle();
    QVERIFY(!ui.find("alertBox", 200));
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.barTitle(), QString("更多"));

    // Logout asks first; cancel keeps the user in.
    QVERIFY(ui.tap("moreRow_登出"));
    QVERIFY(ui.find("alertBox"));
    QCOMPARE(ui.textOf("alertMessage"), QString("系統即將登出"));
    ui.screenshot("more-05-logout-confirm");
    QVERIFY(answerAlert(ui, "即將登出", "取消"));
    QCOMPARE(ui.barTitle(), QString("更多"));

    // At the smallest phone size.
    ui.window()->resize(320, 568);
    ui.settle();
    ui.screenshot("more-06-menu-small");
    QVERIFY(ui.tap("moreRow_聯絡我們"));
    QTRY_COMPARE(ui.barTitle(), QString("聯絡我們"));
    ui.screenshot("more-07-contact-small");
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));
    QVERIFY(ui.tap("moreRow_關於科瓦"));
    QTRY_COMPARE(ui.barTitle(), QString("關於科瓦"));
    ui.screenshot("more-08-about-small");
}

// 外觀 and 文字大小 are chosen on their wheels; the whole window follows at once.
void TestUiMore::appearanceFromMenu()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(openMore(ui));
    QCOMPARE(ui.window()->color(), QColor("#f2f3f5"));
    QVERIFY(ui.chooseInSheet("moreRow_外觀", 2, "外觀"));
    QTRY_COMPARE(ui.window()->color(), QColor("#121417"));
    QTRY_COMPARE(ui.find("moreRow_外觀")->property("detailText").toString(), QString("深色"));
    ui.screenshot("more-04-dark");

    QQuickItem *detail =
        UiHarness::findWithin(ui.find("moreRow_外觀"), QStringLiteral("detailLabel"));
    QVERIFY(detail);
    QCOMPARE(detail->property("font").value<QFont>().pixelSize(), 14);
    QVERIFY(ui.chooseInSheet("moreRow_文字大小", 2, "文字大小"));
    detail = UiHarness::findWithin(ui.find("moreRow_外觀"), QStringLiteral("detailLabel"));
    QTRY_COMPARE(detail->property("font").value<QFont>().pixelSize(), 18);
    QTRY_COMPARE(ui.find("moreRow_文字大小")->property("detailText").toString(), QString("特大"));
    ui.screenshot("more-05-dark-largest-text");

    // Back to the desktop's scheme, which is light here: the dark drawing of the app
    // did not make the desktop look dark to it.
    QVERIFY(ui.chooseInSheet("moreRow_外觀", -2));
    QTRY_COMPARE(ui.find("moreRow_外觀")->property("detailText").toString(), QString("跟隨系統"));
    QTRY_COMPARE(ui.window()->color(), QColor("#f2f3f5"));
}

void TestUiMore::updateLinkInMenu()
{
    UiHarness ui({"--version-code", "0022"});
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.find("alertBox", 20'000));
    QVERIFY(answerAlert(ui, "有新版本", "取消"));
    QVERIFY(ui.login());
    QVERIFY(openMore(ui));
    const QQuickItem *version = ui.find("moreRow_目前版本");
    QVERIFY(version->property("detailText").toString().endsWith("  立刻前往更新"));
    QVERIFY(version->property("isTappable").toBool());
    ui.screenshot("more-09-update-announced");
}

void TestUiMore::passwordChangeThenLogin()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login("huang", "kova2026"));
    QVERIFY(openMore(ui));
    QVERIFY(ui.tap("moreRow_修改密碼"));
    QTRY_COMPARE(ui.barTitle(), QString("修改密碼"));
    ui.screenshot("more-10-password");

    QVERIFY(ui.tap("changePasswordButton"));
    QVERIFY(ui.find("alertBox"));
    QVERIFY(answerAlert(ui, "請輸入完整資料", "確定"));

    QVERIFY(ui.type("oldPasswordTextField", "kova2026"));
    QVERIFY(ui.type("newPasswordTextField", "Cement2027"));
    QVERIFY(ui.type("confirmNewPasswordTextField", "cement2027"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.find("alertBox"));
    QCOMPARE(ui.textOf("alertMessage"), QString("請重新輸入"));
    ui.screenshot("more-11-password-differ");
    QVERIFY(answerAlert(ui, "兩次密碼輸入不同", "確定"));

    QVERIFY(replaceText(ui, "confirmNewPasswordTextField", "Cement2027"));
    QVERIFY(ui.tap("changePasswordButton"));
    QVERIFY(ui.find("alertBox", 20'000));
    ui.screenshot("more-12-password-changed");
    QVERIFY(answerAlert(ui, "修改成功", "確定"));
    QTRY_COMPARE(ui.barTitle(), QString("更多"));

    QVERIFY(ui.tap("moreRow_登出"));
    QVERIFY(ui.find("alertBox"));
    QVERIFY(answerAlert(ui, "即將登出", "登出"));
    QVERIFY(ui.waitGone("tabBar"));
    QVERIFY(ui.find("userNameTextField"));
    QCOMPARE(ui.textOf("userNameTextField"), QString());
    ui.screenshot("more-13-after-logout");

    // The old password is refused now; the new one lets the user in.
    QVERIFY(ui.type("userNameTextField", "huang"));
    QVERIFY(ui.type("passwordTextField", "kova2026"));
    QVERIFY(ui.tap("loginButton"));
    QVERIFY(ui.find("alertBox", 20'000));
    QCOMPARE(ui.textOf("alertTitle"), QString("登入失敗"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(replaceText(ui, "passwordTextField", "Cement2027"));
    QVERIFY(ui.tap("loginButton"));
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("黃雅婷"), 20'000);
}

void TestUiMore::secondUserStartsClean()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("王小明"), 10'000);
    // The first user's customers: all of sales org 1100.
    QVERIFY(ui.tap("functionRow_訂單創建"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_3"));
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("searchField"));

    QVERIFY(openMore(ui));
    QVERIFY(ui.tap("moreRow_登出"));
    QVERIFY(ui.find("alertBox"));
    QVERIFY(answerAlert(ui, "即將登出", "登出"));

    // The second user sees their own name, their own three customers, and lands on
    // the home tab, not on the first user's order screen.
    QVERIFY(ui.waitGone("tabBar")); // the tab bar has faded out
    QVERIFY(ui.login("chen", "north2026"));
    QTRY_VERIFY_WITH_TIMEOUT(ui.textOf("welcomeLabel").endsWith("陳美玲"), 10'000);
    QCOMPARE(ui.barTitle(), QString("科瓦"));
    QVERIFY(ui.tap("functionRow_訂單創建"));
    QVERIFY(ui.waitGone("progressCard", 20'000));
    QVERIFY(ui.tap("normalView"));
    QVERIFY(ui.find("selectRow_2"));
    QVERIFY(!ui.find("selectRow_3", 500));
    ui.screenshot("more-20-second-user-customers");
}

void TestUiMore::pushHistoryPages()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());
    QVERIFY(ui.tap("tab_2"));
    QTRY_COMPARE(ui.barTitle(), QString("通知"));
    // The newest ten notices, then the footer offers more.
    QVERIFY(ui.find("pushCell_0", 20'000));
    QTRY_COMPARE(ui.textOf("pagedListFooter"), QString("上滑繼續載入"));
    QCOMPARE(noticeTitle(ui, 0), QString("竹南廠夜間出貨試辦"));
    ui.screenshot("push-01-first-page");

    QQuickItem *list = ui.find("pushList");
    QVERIFY(ui.drag(list, -500));
    QTRY_VERIFY(UiHarness::findWithin(list, "pushCell_13"));
    QVERIFY(!UiHarness::findWithin(list, "pushCell_14"));
    // The reader stays where the new page begins.
    QVERIFY(list->property("contentY").toReal() > 0);
    ui.screenshot("push-02-second-page");
    // The last page has been read: the next pull finds nothing more.
    QTRY_COMPARE(ui.textOf("pagedListFooter"), QString("上滑繼續載入"));
    QVERIFY(ui.drag(list, -400));
    ui.settle(1000);
    QVERIFY(ui.drag(list, -500));
    QTRY_COMPARE(ui.textOf("pagedListFooter"), QString("已無資料"));
    QVERIFY(UiHarness::findWithin(list, "pushCell_13"));
    ui.screenshot("push-03-no-more");

    // A notice sent meanwhile shows after a pull down, and on the home screen.
    const auto sent = ui.gateway().post(ui.gateway().gatewayUrl().resolved(QUrl("/dev/push")),
                                        QJsonDocument(QJsonObject{{"userId", "demo"},
                                                                  {"title", "颱風停止出貨通知"},
                                                                  {"content", "明日暫停出貨"}})
                                            .toJson());
    QCOMPARE(sent.status, 200);
    QVERIFY(ui.drag(list, 650)); // back to the top
    ui.settle(1000);
    QString pulling;
    QVERIFY(ui.drag(list, 300, [&] {
        pulling = ui.textOf("pullDownHeaderText");
        ui.screenshot("push-04-pulling");
    }));
    QCOMPARE(pulling, QString("放開開始更新"));
    QTRY_COMPARE(noticeTitle(ui, 0), QString("颱風停止出貨通知"));
    QTRY_VERIFY(!UiHarness::findWithin(ui.find("pushList"), "pushCell_10"));
    ui.screenshot("push-05-refreshed");
    ui.window()->resize(320, 568);
    ui.settle();
    ui.screenshot("push-06-small");
    QVERIFY(ui.tap("tab_0"));
    QTRY_COMPARE(ui.textOf("pushNewsLabel"), QString("颱風停止出貨通知"));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiMore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_more.moc"
