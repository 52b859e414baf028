// The More tab: menu, password change, About, contact and logout.
#include "TestPlatform.h"
#include "context/Appearance.h"
#include "order/ChooseOrderTypeViewController.h"
#include "platform/RowsModel.h"
#include "shell/AboutViewController.h"
#include "shell/ChangePasswordViewController.h"
#include "shell/ContactUsViewController.h"
#include "shell/MoreViewController.h"
#include "shell/TabbarViewController.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {
QList<QVariantMap> rowsOf(QAbstractItemModel *model)
{
    // static_cast assumes the model is a platform::RowsModel. rows() returns each row as a map
    // from key to value.
    return static_cast<platform::RowsModel *>(model)->rows();
}

// Builds a success reply by inserting return code "00" and the message into more, so extra fields
// ride along. Any returnCode or returnMsg already in more is overwritten.
QJsonObject ok(const QString &message = QStringLiteral("OK"), QJsonObject more = {})
{
    more.insert("returnCode", "00");
    more.insert("returnMsg", message);
    return more;
}

// A success reply whose custList holds one object per customer number, each named "客戶" plus that
// number. For example, {"0001"} gives [{kunnr:"0001", name1:"客戶0001"}].
QJsonObject customers(const QStringList &kunnrs)
{
    QJsonArray list;
    for (const QString &k : kunnrs)
        list.append(QJsonObject{{"kunnr", k}, {"name1", "客戶" + k}});
    return ok("OK", {{"custList", list}});
}
} // namespace

class TestMore : public QObject
{
    Q_OBJECT

    // The shell as login leaves it, with the More tab showing.
    struct Shell
    {
        TestApp app;
        shell::MoreViewController *more = nullptr;
        // updateState 0 skips the version check. A value of 1 answers the check with code "0022"
        // and 2 answers it with "0023", both carrying an updateUrl. Any alerts this raises are
        // cleared, so every test starts with none.
        explicit Shell(int updateState = 0)
        {
            // Seeds the secure entries that a login leaves behind.
            app.secureStore.entries.insert("userId", "E10001");
            app.secureStore.entries.insert("userName", "王小明");
            app.secureStore.entries.insert("userAccount", "demo");
            app.secureStore.entries.insert("pushToken", "0AFF");
            if (updateState) {
                app.context->versionCheck().run();
                app.transport.replyJson(
                    {{"returnCode", updateState == 2 ? "0023" : "0022"},
                     {"versions", QJsonObject{{"updateUrl", "https://apps.kova.example/order"}}}});
                drainEvents();
                app.alerts.shown.clear();
            }
            // A RootScreen root with the tab bar presented over it as a second layer, as after a
            // login.
            app.navigator.setRoot(std::make_unique<RootScreen>());
            app.navigator.present(std::make_unique<shell::TabbarViewController>(*app.context),
                                  platform::Navigator::Presentation::CrossFade);
            // The home tab's notice fetch, answered so later replies find their own requests.
            app.transport.replyJson(ok("OK", {{"pushList", QJsonArray()}}));
            drainEvents();
            // Tab 3 is the More tab. top() is then its MoreViewController, and the cast yields
            // null for anything else.
            app.navigator.switchTab(3);
            more = qobject_cast<shell::MoreViewController *>(app.navigator.top());
        }
        // Selects a menu row and returns whatever is on top afterwards, which is the More screen
        // itself when nothing was pushed.
        platform::ViewController *pushedBy(int row)
        {
            more->selectRow(row);
            return app.navigator.top();
        }
    };

    // Menu row 2 opens the password screen; the result is null if another kind of screen is
    // pushed.
    static shell::ChangePasswordViewController *passwordScreen(Shell &s)
    {
        return qobject_cast<shell::ChangePasswordViewController *>(s.pushedBy(2));
    }

private slots:
    void menuRows_data();
    void menuRows();
    void menuFollowsAnnouncedUpdate();
    void rowsLeadToScreens_data();
    void rowsLeadToScreens();
    void passwordRefusedBeforeRequest_data();
    void passwordRefusedBeforeRequest();
    void passwordGoesAsDigests_data();
    void passwordGoesAsDigests();
    void passwordChangeOutcome_data();
    void passwordChangeOutcome();
    void passwordReplyAfterScreenLeft();
    void aboutDocument_data();
    void aboutDocument();
    void contactRowsDial_data();
    void contactRowsDial();
    void appearanceKeptOnDevice_data();
    void appearanceKeptOnDevice();
    void appearanceFollowsDesktop();
    void storedAppearanceFromElsewhere_data();
    void storedAppearanceFromElsewhere();
    void logoutAsksFirst();
    void logoutEndsSession();
    void lateRepliesOfLoggedOutUser();
};

void TestMore::menuRows_data()
{
    // The version row's detail is the environment, version and build followed by two spaces. The
    // link text is appended only when an update is announced, whether optional or forced, and only
    // then is the row selectable.
    QTest::addColumn<int>("updateState");
    QTest::addColumn<QString>("versionDetail");
    QTest::addColumn<bool>("versionSelectable");
    QTest::newRow("no update") << 0 << "UAT 1.2.0(7)  " << false;
    QTest::newRow("optional update") << 1 << "UAT 1.2.0(7)  立刻前往更新" << true;
    QTest::newRow("forced update") << 2 << "UAT 1.2.0(7)  立刻前往更新" << true;
}

void TestMore::menuRows()
{
    QFETCH(int, updateState);
    QFETCH(QString, versionDetail);
    QFETCH(bool, versionSelectable);
    Shell s(updateState);
    QVERIFY(s.more);
    QCOMPARE(s.more->title(), QString("更多"));
    // The tester checks the model's consistency for as long as it lives and reports any failure
    // through QtTest.
    QAbstractItemModelTester tester(s.more->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList names, details;
    using Function = shell::MoreRow::Function;
    QList<std::optional<Function>> functions;
    QList<bool> selectable;
    for (const auto &row : rowsOf(s.more->rows())) {
        names << row.value("name").toString();
        details << row.value("detail").toString();
        selectable << row.value("selectable").toBool();
    }
    // menuRows gives the typed entries. A row with no function holds nullopt, as the version row
    // does when no update is announced.
    for (const auto &entry : s.more->menuRows())
        functions << entry.function;
    QCOMPARE(names, (QStringList{"關於科瓦", "聯絡我們", "修改密碼", "目前版本", "外觀", "文字大小",
                                 "登出", "清除常用資料"}));
    QCOMPARE(details, (QStringList{"", "", "", versionDetail, "跟隨系統", "標準", "", ""}));
    QCOMPARE(selectable,
             (QList<bool>{true, true, true, versionSelectable, true, true, true, true}));
    QCOMPARE(functions, (QList<std::optional<Function>>{
                            Function::about, Function::contactUs, Function::changePassword,
                            versionSelectable ? std::optional(Function::updateApp) : std::nullopt,
                            Function::appearance, Function::textSize, Function::logout,
                            Function::forgetRemembered}));
    QCOMPARE(s.more->menuRows().at(3).detailTitle, QString("VER"));

    // Selecting the version row opens the update URL only when one was announced; either way the
    // More screen stays on top and no alert appears.
    s.more->selectRow(3);
    QCOMPARE(s.app.urls.opened, versionSelectable
                                    ? QList<QUrl>{QUrl("https://apps.kova.example/order")}
                                    : QList<QUrl>{});
    QCOMPARE(s.app.navigator.top(), s.more);
    QVERIFY(s.app.alerts.shown.isEmpty());

    // Where nothing opens web pages, the user gets the address instead.
    s.app.urls.handled = false;
    // Once URL opening is refused, a selectable version row raises one alert containing the
    // address, while an unselectable row still does nothing.
    s.more->selectRow(3);
    QCOMPARE(s.app.alerts.shown.size(), versionSelectable ? 1 : 0);
    if (versionSelectable)
        QVERIFY(s.app.alerts.shown.first().message.contains("https://apps.kova.example/order"));
}

void TestMore::menuFollowsAnnouncedUpdate()
{
    Shell s;
    QVERIFY(!rowsOf(s.more->rows()).at(3).value("selectable").toBool());
    // The check answers while the menu shows; the next appearance shows the link.
    s.app.clock.advance(3600);
    s.app.context->versionCheck().run();
    s.app.transport.replyJson(
        {{"returnCode", "0022"}, {"versions", QJsonObject{{"updateUrl", "https://dl.test/k"}}}});
    drainEvents();
    // Switching away and back makes the tab appear again, which rebuilds the rows with the
    // announced update.
    s.app.navigator.switchTab(0);
    s.app.navigator.switchTab(3);
    QVERIFY(rowsOf(s.more->rows()).at(3).value("selectable").toBool());
    QVERIFY(rowsOf(s.more->rows()).at(3).value("detail").toString().endsWith("立刻前往更新"));
}

void TestMore::rowsLeadToScreens_data()
{
    // Rows 0 to 2 each push a screen whose title and view name are checked.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("view");
    QTest::newRow("關於科瓦") << 0 << "關於科瓦"
                              << "AboutView";
    QTest::newRow("聯絡我們") << 1 << "聯絡我們"
                              << "ContactUsView";
    QTest::newRow("修改密碼") << 2 << "修改密碼"
                              << "ChangePasswordView";
}

void TestMore::rowsLeadToScreens()
{
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, view);
    Shell s;
    platform::ViewController *next = s.pushedBy(row);
    QVERIFY(next != s.more);
    QCOMPARE(next->title(), title);
    QCOMPARE(next->viewName(), view);
    // Exactly two screens are visible: the More screen and the one it pushed.
    QCOMPARE(s.app.navigator.visibleStack().size(), 2);
}

void TestMore::passwordRefusedBeforeRequest_data()
{
    // The rows show the order of the checks. Any empty field gives 請輸入完整資料 with an empty message,
    // even when the other two fields differ. Otherwise the new password and its confirmation must
    // match exactly, including case.
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "請輸入完整資料"
                               << "";
    QTest::newRow("old missing") << ""
                                 << "new1"
                                 << "new1"
                                 << "請輸入完整資料"
                                 << "";
    QTest::newRow("new missing") << "old1"
                                 << ""
                                 << "new1"
                                 << "請輸入完整資料"
                                 << "";
    QTest::newRow("confirmation missing") << "old1"
                                          << "new1"
                                          << ""
                                          << "請輸入完整資料"
                                          << "";
    QTest::newRow("differ") << "old1"
                            << "new1"
                            << "new2"
                            << "兩次密碼輸入不同"
                            << "請重新輸入";
    QTest::newRow("differ in case only") << "old1"
                                         << "Kova2027"
                                         << "kova2027"
                                         << "兩次密碼輸入不同"
                                         << "請重新輸入";
}

void TestMore::passwordRefusedBeforeRequest()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, title);
    QFETCH(QString, message);
    Shell s;
    auto *screen = passwordScreen(s);
    QVERIFY(screen);
    const size_t before = s.app.transport.sent.size();
    screen->setOldPassword(oldPassword);
    screen->setNewPassword(newPassword);
    screen->setConfirmNewPassword(confirmation);
    screen->changePasswordAction();
    // Refused input sends no request and shows one alert with a single 確定 button and no progress
    // indicator.
    QCOMPARE(s.app.transport.sent.size(), before);
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown.first().title, title);
    QCOMPARE(s.app.alerts.shown.first().message, message);
    QCOMPARE(s.app.alerts.buttonTitles(), QStringList{"確定"});
    QVERIFY(!s.app.progress.isShown());
}

void TestMore::passwordGoesAsDigests_data()
{
    // With no stored userId, the userID key is left out of the body rather than sent empty.
    QTest::addColumn<bool>("userIdStored");
    QTest::newRow("user id stored") << true;
    QTest::newRow("no user id: key left out") << false;
}

void TestMore::passwordGoesAsDigests()
{
    QFETCH(bool, userIdStored);
    Shell s;
    if (!userIdStored)
        s.app.secureStore.entries.remove("userId");
    auto *screen = passwordScreen(s);
    screen->setOldPassword("kova2026");
    screen->setNewPassword("新密碼2027");
    screen->setConfirmNewPassword("新密碼2027");
    screen->changePasswordAction();
    // The progress indicator shows as soon as the request is sent.
    QVERIFY(s.app.progress.isShown());
    const auto &sent = s.app.transport.sent.back();
    QCOMPARE(sent.apiName(), QString("modAppPwd"));
    // The old password is expected as a fixed hex literal and the new one as the hex MD5 of its
    // UTF-8 bytes. Neither plain password may appear in the raw body.
    QJsonObject expected{
        {"password", "da89964e34c41ffff572925f58baa942"},
        {"newPassword",
         QString(QCryptographicHash::hash(QString("新密碼2027").toUtf8(), QCryptographicHash::Md5)
                     .toHex())}};
    if (userIdStored)
        expected.insert("userID", "E10001");
    QCOMPARE(sent.body(), expected);
    QVERIFY(!sent.request.body.contains("kova2026"));
    QVERIFY(!sent.request.body.contains(QString("新密碼2027").toUtf8()));
}

void TestMore::passwordChangeOutcome_data()
{
    // Success shows 修改成功 with the server message and returns to the menu after 確定. A refusal shows
    // the server message, and a transport failure shows a message that begins 無法連結伺服器; both keep
    // the screen open.
    QTest::addColumn<platform::HttpExchange>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("backToMenu");
    QTest::newRow("success") << ScriptedTransport::json(ok("密碼修改成功")) << "修改成功"
                             << "密碼修改成功" << true;
    QTest::newRow("refused") << ScriptedTransport::json(
                                    {{"returnCode", "01"}, {"returnMsg", "原密碼錯誤"}})
                             << "修改失敗"
                             << "原密碼錯誤" << false;
    QTest::newRow("no connection") << ScriptedTransport::failure() << "修改失敗"
                                   << "無法連結伺服器" << false;
}

void TestMore::passwordChangeOutcome()
{
    QFETCH(platform::HttpExchange, reply);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, backToMenu);
    Shell s;
    auto *screen = passwordScreen(s);
    screen->setOldPassword("kova2026");
    screen->setNewPassword("kova2027");
    screen->setConfirmNewPassword("kova2027");
    screen->changePasswordAction();
    screen->changePasswordAction(); // a second tap while the first is under way
    // unanswered counts the requests not yet replied to, and the second tap must not add one.
    QCOMPARE(s.app.transport.unanswered(), 1);
    s.app.transport.reply(reply);
    drainEvents();
    QVERIFY(!s.app.progress.isShown());
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown.first().title, title);
    // startsWith allows the alert text to carry more after the expected start.
    QVERIFY(s.app.alerts.shown.first().message.startsWith(message));
    QVERIFY(s.app.alerts.tap("確定"));
    drainEvents();
    if (backToMenu) {
        QCOMPARE(s.app.navigator.top(), s.more);
        return;
    }
    // After a failure the screen stays on top with all three fields as typed, so the user can try
    // again.
    QCOMPARE(s.app.navigator.top(), screen);
    QCOMPARE(screen->oldPassword(), QString("kova2026"));
    QCOMPARE(screen->newPassword(), QString("kova2027"));
    QCOMPARE(screen->confirmNewPassword(), QString("kova2027"));
}

void TestMore::passwordReplyAfterScreenLeft()
{
    Shell s;
    auto *screen = passwordScreen(s);
    screen->setOldPassword("a");
    screen->setNewPassword("b");
    screen->setConfirmNewPassword("b");
    screen->changePasswordAction();
    // pop(false) removes the password screen while its request is still pending. The later reply
    // must raise no alert and leave the More screen on top.
    s.app.navigator.pop(false);
    drainEvents();
    QVERIFY(!s.app.progress.isShown()); // the screen's indicator went with it
    s.app.transport.replyJson(ok());
    drainEvents();
    QVERIFY(s.app.alerts.shown.isEmpty());
    QCOMPARE(s.app.navigator.top(), s.more);
}

void TestMore::aboutDocument_data()
{
    // About.html is read from the resources. It is shown as is when it is valid UTF-8, and as an
    // empty page when it is missing, empty or not UTF-8.
    QTest::addColumn<std::optional<QByteArray>>("document");
    QTest::addColumn<QString>("shown");
    QTest::newRow("document") << std::optional<QByteArray>("<h1>科瓦</h1><p>水泥</p>")
                              << "<h1>科瓦</h1><p>水泥</p>";
    QTest::newRow("missing: empty page") << std::optional<QByteArray>() << "";
    QTest::newRow("empty file") << std::optional<QByteArray>("") << "";
    QTest::newRow("not UTF-8: empty page") << std::optional<QByteArray>("<p>\xff\xfe</p>") << "";
}

void TestMore::aboutDocument()
{
    QFETCH(std::optional<QByteArray>, document);
    QFETCH(QString, shown);
    Shell s;
    if (document)
        s.app.resources.files.insert("About.html", *document);
    // Row 0 pushes the About screen, which reads About.html when it loads.
    auto *about = qobject_cast<shell::AboutViewController *>(s.pushedBy(0));
    QVERIFY(about);
    QCOMPARE(about->aboutText(), shown);
    QVERIFY(s.app.alerts.shown.isEmpty());
    // A document that goes bad later leaves the page as it was.
    s.app.resources.files.insert("About.html", "\xff");
    about->willAppear();
    QCOMPARE(about->aboutText(), shown);
}

void TestMore::contactRowsDial_data()
{
    // Six contact rows in a fixed order, of which only the two phone rows dial.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dials");
    QTest::newRow("地址") << 0 << "地址" << false;
    QTest::newRow("郵編") << 1 << "郵編" << false;
    QTest::newRow("聯繫電話") << 2 << "聯繫電話" << true;
    QTest::newRow("傳真") << 3 << "傳真" << false;
    QTest::newRow("郵箱") << 4 << "郵箱" << false;
    QTest::newRow("品質服務電話") << 5 << "品質服務電話" << true;
}

void TestMore::contactRowsDial()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, dials);
    Shell s;
    auto *contact = qobject_cast<shell::ContactUsViewController *>(s.pushedBy(1));
    QVERIFY(contact);
    QCOMPARE(contact->contacts().size(), 6);
    const auto &entry = contact->contacts().at(row);
    QCOMPARE(entry.value("name"), name);
    QVERIFY(!entry.value("detailTitle").isEmpty());
    // The rows model tells the view which rows dial through the "dials" key.
    QCOMPARE(rowsOf(contact->rows()).at(row).value("dials").toBool(), dials);

    // Selecting a dialling row opens tel: followed by the row's detailTitle; any other row opens
    // nothing.
    contact->selectRow(row);
    QCOMPARE(s.app.urls.opened,
             dials ? QList<QUrl>{QUrl("tel:" + entry.value("detailTitle"))} : QList<QUrl>{});
    QVERIFY(s.app.alerts.shown.isEmpty());

    // Where nothing can dial, the user hears so and gets the number.
    s.app.urls.handled = false;
    contact->selectRow(row);
    // With dialling refused, only a dialling row raises an alert, titled 無法撥號 and containing the
    // number.
    QCOMPARE(s.app.alerts.shown.size(), dials ? 1 : 0);
    if (dials) {
        QCOMPARE(s.app.alerts.shown.first().title, QString("無法撥號"));
        QVERIFY(s.app.alerts.shown.first().message.contains(entry.value("detailTitle")));
    }
}

void TestMore::appearanceKeptOnDevice_data()
{
    // Row 4 picks the theme and row 5 the text size, each from a three-entry wheel whose entry 0
    // is the default. The text scales are 1.0, 1.15 and 1.3.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QStringList>("wheel");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("textScale");
    const QStringList themes{"跟隨系統", "淺色", "深色"};
    const QStringList sizes{"標準", "大", "特大"};
    QTest::newRow("深色") << 4 << 2 << themes << "深色" << true << 1.0;
    QTest::newRow("淺色") << 4 << 1 << themes << "淺色" << false << 1.0;
    QTest::newRow("大") << 5 << 1 << sizes << "大" << false << 1.15;
    QTest::newRow("特大") << 5 << 2 << sizes << "特大" << false << 1.3;
}

void TestMore::appearanceKeptOnDevice()
{
    QFETCH(int, row);
    QFETCH(int, pick);
    QFETCH(QStringList, wheel);
    QFETCH(QString, detail);
    QFETCH(bool, dark);
    QFETCH(double, textScale);
    Shell s;
    context::Appearance &appearance = s.app.context->appearance();
    QSignalSpy changed(&appearance, &context::Appearance::changed);
    s.more->selectRow(row);
    // Selecting the row opens exactly one picker wheel, starting at row 0.
    QCOMPARE(s.app.pickers.wheels.size(), 1);
    QCOMPARE(s.app.pickers.wheels.first().rows, wheel);
    QCOMPARE(s.app.pickers.wheels.first().initialRow, 0);
    QVERIFY(s.app.pickers.pick(pick));
    // A pick that changes the choice emits changed once, and the menu row's detail then shows the
    // new name.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(appearance.dark(), dark);
    QCOMPARE(appearance.textScale(), textScale);
    QCOMPARE(rowsOf(s.more->rows()).at(row).value("detail").toString(), detail);

    // The next start of the app on this device draws the same, and the wheel opens
    // at the choice.
    context::Appearance restored(s.app.settings);
    QCOMPARE(restored.dark(), dark);
    QCOMPARE(restored.textScale(), textScale);
    // The detail names either the theme or the text size, depending on which row was picked.
    QVERIFY(restored.themeName() == detail || restored.textSizeName() == detail);
    s.more->selectRow(row);
    QCOMPARE(s.app.pickers.wheels.last().initialRow, pick);

    // Picking the same again changes nothing; cancelling neither.
    QVERIFY(s.app.pickers.pick(pick));
    s.more->selectRow(row);
    QVERIFY(s.app.pickers.cancelWheel());
    // The count still holds only the single emission from the first pick.
    QCOMPARE(changed.size(), 1);
}

void TestMore::appearanceFollowsDesktop()
{
    Shell s;
    context::Appearance &appearance = s.app.context->appearance();
    // The System theme follows setSystemDark, while an explicit Light ignores it. Going back to
    // System takes the last desktop value again.
    QSignalSpy changed(&appearance, &context::Appearance::changed);
    QVERIFY(!appearance.dark());
    appearance.setSystemDark(true);
    QVERIFY(appearance.dark());
    QCOMPARE(changed.size(), 1);
    // A theme chosen outright stands whatever the desktop says.
    appearance.setTheme(context::Appearance::Theme::Light);
    QVERIFY(!appearance.dark());
    appearance.setSystemDark(false);
    appearance.setSystemDark(true);
    QVERIFY(!appearance.dark());
    // Desktop changes under an explicit theme emit nothing. The count stays at two: one for the
    // desktop going dark and one for choosing Light.
    QCOMPARE(changed.size(), 2);
    appearance.setTheme(context::Appearance::Theme::System);
    QVERIFY(appearance.dark());
}

void TestMore::storedAppearanceFromElsewhere_data()
{
    // Stored words under appearance/theme and appearance/textSize. Known words map to their names,
    // and unknown or empty ones fall back to 跟隨系統 and 標準.
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("textSize");
    QTest::addColumn<QString>("themeName");
    QTest::addColumn<QString>("textSizeName");
    QTest::newRow("kept words") << "dark"
                                << "largest"
                                << "深色"
                                << "特大";
    // Another version's words, or damaged ones: the defaults, not a crash.
    QTest::newRow("unknown words") << "sepia"
                                   << "9"
                                   << "跟隨系統"
                                   << "標準";
    QTest::newRow("empty") << ""
                           << ""
                           << "跟隨系統"
                           << "標準";
}

void TestMore::storedAppearanceFromElsewhere()
{
    QFETCH(QString, theme);
    QFETCH(QString, textSize);
    QFETCH(QString, themeName);
    QFETCH(QString, textSizeName);
    MemorySettings settings;
    settings.setValue("appearance/theme", theme);
    settings.setValue("appearance/textSize", textSize);
    // Appearance reads the settings once, when it is constructed.
    const context::Appearance appearance(settings);
    QCOMPARE(appearance.themeName(), themeName);
    QCOMPARE(appearance.textSizeName(), textSizeName);
}

void TestMore::logoutAsksFirst()
{
    Shell s;
    // Row 6 asks before logging out, with a destructive 登出 button and a cancel 取消 button.
    // Cancelling keeps both layers and leaves the More screen on top.
    s.more->selectRow(6);
    QCOMPARE(s.app.alerts.shown.size(), 1);
    const platform::Alert alert = s.app.alerts.shown.first();
    QCOMPARE(alert.title, QString("即將登出"));
    QCOMPARE(alert.message, QString("系統即將登出"));
    QCOMPARE(s.app.alerts.buttonTitles(), (QStringList{"登出", "取消"}));
    QCOMPARE(alert.buttons.at(0).style, platform::AlertButton::Style::Destructive);
    QCOMPARE(alert.buttons.at(1).style, platform::AlertButton::Style::Cancel);
    QVERIFY(s.app.alerts.tap("取消"));
    QCOMPARE(s.app.navigator.layerCount(), 2);
    QCOMPARE(s.app.navigator.top(), s.more);
}

void TestMore::logoutEndsSession()
{
    Shell s;
    auto &ctx = *s.app.context;
    // The first user's work: customers loaded, an order in the cart, credit queried.
    ctx.customers().loadCustomerList(nullptr);
    s.app.transport.replyJson(customers({"0001000101", "0001000102"}));
    drainEvents();
    QVERIFY(ctx.customers().customerList());
    model::Order order;
    order.orderCustomer.kunnr = "0001000101";
    ctx.cart().setCartOrders({order});
    ctx.cart().setNowOrderValue(1200);
    ctx.cart().setCreditValue(500000);
    ctx.userInfo().orderHistoryArray = QJsonArray{QJsonObject{{"vbeln", "0010000001"}}};
    ctx.referenceLists().loadList(context::ReferenceListKind::OrderType, context::Cache::Keep,
                                  nullptr, {});
    // A copy of the secure entries, used to show that logout leaves them unchanged.
    const auto entries = s.app.secureStore.entries;

    s.more->selectRow(6);
    QVERIFY(s.app.alerts.tap("登出"));
    drainEvents();
    // Back at the screen that presented the tab bar.
    QCOMPARE(s.app.navigator.layerCount(), 1);
    QCOMPARE(s.app.navigator.top()->viewName(), QString("LoginView"));

    // Logout clears the customer list, the cart orders and confirm lines, the order and credit
    // values, and the order history.
    QVERIFY(!ctx.customers().customerList());
    QVERIFY(ctx.cart().cartOrders().isEmpty());
    QVERIFY(ctx.cart().cartConfirmLines().isEmpty());
    QCOMPARE(ctx.cart().nowOrderValue(), 0.0f);
    QCOMPARE(ctx.cart().creditValue(), 0.0f);
    QCOMPARE(ctx.userInfo().orderHistoryArray, QJsonValue(QJsonArray()));
    // The identity stays stored; the next login overwrites it.
    QCOMPARE(s.app.secureStore.entries, entries);

    // The next user's order creation loads the customer list again.
    s.app.secureStore.entries.insert("userId", "E10002");
    s.app.navigator.present(std::make_unique<shell::TabbarViewController>(ctx),
                            platform::Navigator::Presentation::CrossFade);
    const size_t before = s.app.transport.sent.size();
    // Pushing the order-type screen must send clientList again because the list was cleared. The
    // check also confirms that the request carries the new userID.
    s.app.navigator.push(std::make_unique<order::ChooseOrderTypeViewController>(ctx));
    bool asked = false;
    for (size_t i = before; i < s.app.transport.sent.size(); ++i)
        if (s.app.transport.sent[i].apiName() == "clientList") {
            asked = true;
            QCOMPARE(s.app.transport.sent[i].body().value("userID").toString(), QString("E10002"));
        }
    QVERIFY(asked);
}

void TestMore::lateRepliesOfLoggedOutUser()
{
    Shell s;
    auto &ctx = *s.app.context;
    // Requests of the first user still on their way when they log out.
    ctx.customers().loadCustomerList(nullptr);
    // Each request's index is saved so that its late reply can be routed to it by number.
    const int customerRequest = int(s.app.transport.sent.size()) - 1;
    model::OrderCustomer customer;
    customer.kunnr = "0001000101";
    ctx.customers().queryCustomerCredit(customer, ctx.cart(), nullptr, {});
    const int creditRequest = int(s.app.transport.sent.size()) - 1;

    s.more->selectRow(6);
    QVERIFY(s.app.alerts.tap("登出"));
    drainEvents();

    // Replies to requests made before logout arrive afterwards and must neither refill the
    // customer list nor set the credit value.
    s.app.transport.replyJson(customers({"0001000101"}), customerRequest);
    s.app.transport.replyJson(ok("OK", {{"custCredit", QJsonObject{{"pOblig", 800000}}}}),
                              creditRequest);
    drainEvents();
    QVERIFY(!ctx.customers().customerList());
    QCOMPARE(ctx.cart().creditValue(), 0.0f);
}

// Runs the class without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestMore)
#include "tst_more.moc"
