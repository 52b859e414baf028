/*
 * Drives the login screen through a scripted transport and checks what each outcome leaves in the
 * secure store, the user context, the navigator, the alerts and the progress indicator. Each test
 * builds a TestApp whose fake transport records sent requests and answers them on demand with
 * reply or replyJson. drainEvents then lets the queued completions run before the checks. Screen
 * starts the context, installs a LoginViewController as the navigator root and clears the recorded
 * version check, so index 0 of sent is the login request. The later tests cover session tokens:
 * the Authorization header on calls after login, a session the gateway refuses, and logout.
 */
#include "TestPlatform.h"
#include "model/Order.h"
#include "shell/LoginViewController.h"
#include "shell/MoreViewController.h"
#include "shell/TabbarViewController.h"

#include <QJsonArray>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {
// A successful login reply shared by several tests: return code "00", a nested appUserInfo holding
// the id, name and email, and the four organisation strings that the tests expect to find copied
// into UserInfo.
QJsonObject demoReply()
{
    return {
        {"returnCode", "00"},
        {"returnMsg", "登入成功"},
        {"appUserInfo",
         QJsonObject{{"userID", "U0001"}, {"userName", "王小明"}, {"email", "wang@kova.example"}}},
        {"bukrs", "1000"},
        {"vkorg", "1100"},
        {"bukrsName", "科瓦水泥股份有限公司"},
        {"vkorgName", "北區業務"}};
}
} // namespace

// A Qt Test class in which each private slot is one test; a slot ending in _data supplies rows
// that its partner reads with QFETCH.
class TestLogin : public QObject
{
    Q_OBJECT

    struct Screen
    {
        TestApp app;
        shell::LoginViewController *login = nullptr;
        // startUp runs before the screen exists, as at a launch. Setting the root loads the
        // screen, which sends a version check, so sent is cleared afterwards to leave the login
        // request at index 0.
        Screen()
        {
            app.context->startUp();
            auto vc = std::make_unique<shell::LoginViewController>(*app.context);
            // Ownership passes to the navigator in setRoot, so this raw pointer stays valid only
            // while the navigator keeps the screen.
            login = vc.get();
            app.navigator.setRoot(std::move(vc));
            app.transport.sent.clear(); // the version check
        }
    };

private slots:
    void successStoresIdentityAndOpensTabs();
    void failureAlertsAndLeavesStoreUntouched_data();
    void failureAlertsAndLeavesStoreUntouched();
    void emptyPasswordSendsDigestOfEmptyText();
    void secondTapWhileRunningSendsNothing();
    void replyWithoutUserInfoDeletesEntries();
    void loginAsAnotherUserOverwritesEverything();
    void screenGoneIgnoresReply();
    void versionCheckRunsWhenScreenLoads();
    void firstLaunchClearsIdentityButKeepsPushToken();
    void sessionTokenKeptAndSent_data();
    void sessionTokenKeptAndSent();
    void refusedSessionLeadsBackToLoginKeepingCart();
    void logoutEndsSessionAtGateway();
};

void TestLogin::successStoresIdentityAndOpensTabs()
{
    Screen s;
    // The spaces around the user name are sent and stored exactly as typed, with no trimming.
    s.login->setUserName(" Demo ");
    s.login->setPassword("kova2026");
    // One tap shows the progress indicator once and sends a single "login" request whose password
    // field holds the gateway digest instead of the plain text.
    s.login->loginAction();
    QCOMPARE(s.app.progress.shows, 1);
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    QCOMPARE(s.app.transport.sent[0].apiName(), QString("login"));
    QCOMPARE(s.app.transport.sent[0].body(),
             (QJsonObject{{"user_name", " Demo "},
                          {"password", kova::gateway::GatewayClient::passwordDigest("kova2026")}}));

    // replyJson answers the pending request, and drainEvents runs the queued completion, so the
    // store and navigation are updated before the checks below.
    s.app.transport.replyJson(demoReply());
    drainEvents();

    QCOMPARE(s.app.secureStore.entries.value("userId"), QString("U0001"));
    QCOMPARE(s.app.secureStore.entries.value("userName"), QString("王小明"));
    QCOMPARE(s.app.secureStore.entries.value("userAccount"), QString(" Demo "));
    const store::UserInfo &info = s.app.context->userInfo();
    QCOMPARE(info.bukrs, std::optional<QString>("1000"));
    QCOMPARE(info.vkorg, std::optional<QString>("1100"));
    QCOMPARE(info.bukrsName, std::optional<QString>("科瓦水泥股份有限公司"));
    QCOMPARE(info.vkorgName, std::optional<QString>("北區業務"));
    QCOMPARE(info.email, std::optional<QString>("wang@kova.example"));

    // Success presents the tab bar as a second navigator layer and opens it on tab 0; the
    // indicator is dismissed exactly once.
    QCOMPARE(s.app.navigator.layerCount(), 2);
    QVERIFY(qobject_cast<shell::TabbarViewController *>(s.app.navigator.layerRoot(1)));
    QCOMPARE(s.app.navigator.currentTab(), 0);
    QVERIFY(s.app.alerts.shown.isEmpty());
    QCOMPARE(s.app.progress.dismissals, 1);
    QVERIFY(!s.app.progress.isShown());
    // Fields are cleared once the tab bar has appeared.
    QCOMPARE(s.login->userName(), QString());
    QCOMPARE(s.login->password(), QString());
}

// Four kinds of failure, each expected to give one 登入失敗 alert. A refusing return code shows the
// server's returnMsg. A transport failure, a non-JSON 502 page and a JSON reply without returnCode
// each map to a fixed text.
void TestLogin::failureAlertsAndLeavesStoreUntouched_data()
{
    QTest::addColumn<kova::platform::HttpExchange>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused by server")
        << ScriptedTransport::json({{"returnCode", "01"}, {"returnMsg", "帳號或密碼錯誤"}})
        << "帳號或密碼錯誤";
    QTest::newRow("no connection")
        << ScriptedTransport::failure() << "無法連結伺服器，麻煩稍後再試";
    QTest::newRow("html page") << ScriptedTransport::raw("<html>oops</html>", 502)
                               << "無法解析回覆，請稍候再試";
    QTest::newRow("no return code")
        << ScriptedTransport::json({{"returnMsg", "x"}}) << "未知的錯誤，請稍候再試";
}

void TestLogin::failureAlertsAndLeavesStoreUntouched()
{
    QFETCH(kova::platform::HttpExchange, answer);
    QFETCH(QString, message);
    Screen s;
    // An earlier identity, a vkorg value and the store's write count are seeded. The checks can
    // then show that a failed login writes nothing, keeps the typed fields and leaves only the
    // login layer.
    s.app.secureStore.entries = {{"userId", "OLD"}, {"userName", "舊用戶"}, {"userAccount", "old"}};
    s.app.context->userInfo().vkorg = "9999";
    const int writes = s.app.secureStore.writes;
    s.login->setUserName("demo");
    s.login->setPassword("wrong");
    s.login->loginAction();
    s.app.transport.reply(answer);
    drainEvents();

    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown[0].title, QString("登入失敗"));
    QCOMPARE(s.app.alerts.shown[0].message, message);
    QCOMPARE(s.app.alerts.buttonTitles(), QStringList{"確定"});
    QCOMPARE(s.app.secureStore.writes, writes);
    QCOMPARE(s.app.context->userInfo().vkorg, std::optional<QString>("9999"));
    QCOMPARE(s.app.navigator.layerCount(), 1);
    QCOMPARE(s.login->userName(), QString("demo"));
    QCOMPARE(s.login->password(), QString("wrong"));
    QVERIFY(!s.app.progress.isShown());
    QVERIFY(!s.login->busy());
}

void TestLogin::emptyPasswordSendsDigestOfEmptyText()
{
    Screen s;
    // With neither field set, user_name goes out as an empty string and the password still goes as
    // a digest; the literal is the digest the test expects for empty text.
    s.login->loginAction();
    QCOMPARE(s.app.transport.sent[0].body(),
             (QJsonObject{{"user_name", ""}, {"password", "d47674ac2c7e54972b55dccb0338e717"}}));
}

void TestLogin::secondTapWhileRunningSendsNothing()
{
    Screen s;
    s.login->loginAction();
    // A second tap while the first request is unanswered sends nothing. Busy clears once the
    // refusal is handled, which is why the third tap sends again.
    s.login->loginAction();
    QCOMPARE(s.app.transport.sent.size(), size_t(1));
    s.app.transport.replyJson({{"returnCode", "01"}, {"returnMsg", "no"}});
    drainEvents();
    s.login->loginAction(); // after the reply a new attempt goes out
    QCOMPARE(s.app.transport.sent.size(), size_t(2));
}

void TestLogin::replyWithoutUserInfoDeletesEntries()
{
    Screen s;
    s.app.secureStore.entries = {{"userId", "OLD"}, {"userName", "舊用戶"}, {"pushToken", "TOKEN"}};
    s.login->setUserName("demo");
    s.login->loginAction();
    // A success reply that lacks appUserInfo and gives vkorg as a number instead of a string.
    s.app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "OK"}, {"vkorg", 1100}});
    drainEvents();
    // Missing user info removes the old id and name instead of leaving them stale. userAccount is
    // still written from the typed field, and pushToken is untouched.
    QVERIFY(!s.app.secureStore.entries.contains("userId"));
    QVERIFY(!s.app.secureStore.entries.contains("userName"));
    QCOMPARE(s.app.secureStore.entries.value("userAccount"), QString("demo"));
    QCOMPARE(s.app.secureStore.entries.value("pushToken"), QString("TOKEN"));
    QCOMPARE(s.app.context->userInfo().vkorg, std::nullopt); // a number is not a sales organisation
    QCOMPARE(s.app.context->userInfo().email, std::nullopt);
    QCOMPARE(s.app.navigator.layerCount(), 2);
}

void TestLogin::loginAsAnotherUserOverwritesEverything()
{
    Screen s;
    s.login->setUserName("demo");
    s.login->loginAction();
    s.app.transport.replyJson(demoReply());
    drainEvents();
    // dismiss drops the tab bar layer, so the login screen is on top again for the second attempt.
    s.app.navigator.dismiss();
    drainEvents();

    s.login->setUserName("chen");
    s.login->loginAction();
    // replyJson's second argument picks which recorded request to answer; the last index is the
    // second login.
    s.app.transport.replyJson(
        {{"returnCode", "00"},
         {"returnMsg", "OK"},
         {"appUserInfo",
          QJsonObject{{"userID", "U0002"}, {"userName", "陳大文"}, {"email", "chen@kova.example"}}},
         {"bukrs", "2000"},
         {"vkorg", "2100"},
         {"bukrsName", "南區"},
         {"vkorgName", "南區業務"}},
        int(s.app.transport.sent.size()) - 1); // the first login's warm-up is still pending
    drainEvents();
    QCOMPARE(s.app.secureStore.entries.value("userId"), QString("U0002"));
    QCOMPARE(s.app.secureStore.entries.value("userName"), QString("陳大文"));
    QCOMPARE(s.app.secureStore.entries.value("userAccount"), QString("chen"));
    const store::UserInfo &info = s.app.context->userInfo();
    QCOMPARE(info.bukrs, std::optional<QString>("2000"));
    QCOMPARE(info.vkorg, std::optional<QString>("2100"));
    QCOMPARE(info.bukrsName, std::optional<QString>("南區"));
    QCOMPARE(info.vkorgName, std::optional<QString>("南區業務"));
    QCOMPARE(info.email, std::optional<QString>("chen@kova.example"));
}

void TestLogin::screenGoneIgnoresReply()
{
    Screen s;
    s.login->loginAction();
    // The login screen is removed before its reply arrives. The completion must then do nothing:
    // no stored entries, no tab bar layer and no alert.
    s.app.navigator.setRoot(nullptr);
    drainEvents();
    s.app.transport.replyJson(demoReply());
    drainEvents();
    QVERIFY(s.app.secureStore.entries.isEmpty());
    QCOMPARE(s.app.navigator.layerCount(), 1);
    QVERIFY(s.app.alerts.shown.isEmpty());
}

void TestLogin::versionCheckRunsWhenScreenLoads()
{
    TestApp app;
    // Without startUp, simply setting the login screen as root sends exactly one request, the
    // version check to the configured address.
    app.navigator.setRoot(std::make_unique<shell::LoginViewController>(*app.context));
    QCOMPARE(app.transport.sent.size(), size_t(1));
    QCOMPARE(app.transport.sent[0].request.url,
             QUrl("https://ver.test/zuvozEdidGW/api/checkVersion/json"));
}

void TestLogin::firstLaunchClearsIdentityButKeepsPushToken()
{
    TestApp app;
    // A first launch is detected through a settings flag. The first startUp writes "open" under
    // "open", drops every secure entry except pushToken and empties the order history. The second
    // startUp finds the flag and leaves the entries alone.
    app.secureStore.entries = {
        {"userId", "U1"}, {"userName", "n"}, {"userAccount", "a"}, {"pushToken", "T"}};
    app.context->userInfo().orderHistoryArray = QJsonArray{1};
    app.context->startUp();
    QCOMPARE(app.settings.values.value("open"), QString("open"));
    QCOMPARE(app.secureStore.entries, (QHash<QString, QString>{{"pushToken", "T"}}));
    QCOMPARE(app.context->userInfo().orderHistoryArray, QJsonValue(QJsonArray{}));

    // Later launches find the flag and keep what is stored.
    app.secureStore.entries.insert("userId", "U2");
    app.context->startUp();
    QCOMPARE(app.secureStore.entries.value("userId"), QString("U2"));
}

namespace {
// The value of the request's "Authorization" header; nothing when it has none.
std::optional<QByteArray> authorization(const platform::HttpRequest &request)
{
    // Header names match without regard to case, and the first matching header is returned.
    for (const auto &[name, value] : request.headers)
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// Logs in through the screen; the reply carries `token` when given.
void logIn(auto &s, const std::optional<QString> &token)
{
    s.login->setUserName("demo");
    s.login->setPassword("kova2026");
    s.login->loginAction();
    QJsonObject reply = demoReply();
    if (token)
        reply.insert("sessionToken", *token);
    // The reply goes to the last sent request, which is this login, because requests from earlier
    // steps may still be unanswered.
    s.app.transport.replyJson(reply, int(s.app.transport.sent.size()) - 1);
    drainEvents();
}
} // namespace

void TestLogin::sessionTokenKeptAndSent_data()
{
    // Each row pairs the token in the reply with what must be stored and sent. A plain token is
    // kept. An absent token, an empty one and one containing CR LF each leave nothing stored and
    // send no Authorization header.
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<std::optional<QString>>("kept"); // also what the header carries

    const QString token = "q0Yc3-_xZ8mF2vYk1LwP9uR4tS7aB6cD5eF8gH0iJ2k";
    QTest::newRow("token") << std::optional<QString>(token) << std::optional<QString>(token);
    QTest::newRow("no token: a gateway without sessions")
        << std::optional<QString>() << std::optional<QString>();
    QTest::newRow("a line break would write headers")
        << std::optional<QString>("abc\r\nX-Admin: 1") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>("") << std::optional<QString>();
}

void TestLogin::sessionTokenKeptAndSent()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(std::optional<QString>, kept);
    Screen s;
    logIn(s, token);
    QCOMPARE(s.app.secureStore.entries.contains("sessionToken"), kept.has_value());
    if (kept)
        QCOMPARE(s.app.secureStore.entries.value("sessionToken"), *kept);
    // The login itself carries none; every call after it (the warm-up) carries the session.
    QCOMPARE(authorization(s.app.transport.sent[0].request), std::nullopt);
    // The successful login triggers at least one more request, and each such request must carry
    // the header.
    QVERIFY(s.app.transport.sent.size() > 1);
    // The expected header is "Bearer " followed by the Latin-1 bytes of the kept token, or no
    // header when nothing was kept.
    const std::optional<QByteArray> expected =
        kept ? std::optional<QByteArray>("Bearer " + kept->toLatin1()) : std::nullopt;
    for (size_t i = 1; i < s.app.transport.sent.size(); ++i)
        QCOMPARE(authorization(s.app.transport.sent[i].request), expected);
    // The form endpoints too.
    s.app.context->gateway().postForm("/kovagw/kovaapi.asmx/userPushHistory", {{"userId", "U0001"}},
                                      nullptr, {});
    QCOMPARE(authorization(s.app.transport.sent.back().request), expected);
}

void TestLogin::refusedSessionLeadsBackToLoginKeepingCart()
{
    Screen s;
    logIn(s, QString("tok"));
    QVERIFY(qobject_cast<shell::TabbarViewController *>(s.app.navigator.layerRoot(1)));
    s.app.context->cart().setCartOrders({model::Order()});
    const size_t before = s.app.transport.sent.size();

    // Two calls of a screen under way, both refused: one word to the user.
    QObject screen;
    int completions = 0;
    // Both calls are sent before either is answered, and each is then answered by index with
    // return code "05".
    for (int i = 0; i < 2; ++i)
        s.app.context->gateway().call("clientList", QJsonObject{{"userID", "U0001"}}, &screen,
                                      [&](const auto &) { ++completions; });
    for (size_t i = before; i < s.app.transport.sent.size(); ++i)
        s.app.transport.replyJson({{"returnCode", "05"}, {"returnMsg", "登入逾時，請重新登入"}},
                                  int(i));
    drainEvents();

    // Two refusals still lead to a single alert titled with the server message and a single return
    // to the login screen. The token leaves both the store and the gateway, while the cart keeps
    // its order.
    QCOMPARE(s.app.navigator.top(), static_cast<platform::ViewController *>(s.login));
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown[0].title, QString("登入逾時，請重新登入"));
    QCOMPARE(completions, 0); // the screen that asked went with the session
    QCOMPARE(s.app.context->cart().cartOrders().size(), 1);
    QVERIFY(!s.app.secureStore.entries.contains("sessionToken"));
    QVERIFY(!s.app.context->gateway().hasSessionToken());

    // The same user is back: the cart is still there.
    logIn(s, QString("tok2"));
    QCOMPARE(s.app.context->cart().cartOrders().size(), 1);
    QVERIFY(s.app.context->gateway().hasSessionToken());
}

void TestLogin::logoutEndsSessionAtGateway()
{
    Screen s;
    logIn(s, QString("tok"));
    // The More screen is created outside the navigator only so that logout can be called on it.
    auto more = std::make_unique<shell::MoreViewController>(*s.app.context);
    const size_t before = s.app.transport.sent.size();
    more->logout();
    // Confirming 登出 sends one "logout" request that still bears the old token. Only after that is
    // the token removed and the login screen put back on top.
    QVERIFY(s.app.alerts.tap("登出"));
    drainEvents();
    QCOMPARE(s.app.transport.sent.size(), before + 1);
    QCOMPARE(s.app.transport.sent.back().apiName(), QString("logout"));
    QCOMPARE(authorization(s.app.transport.sent.back().request),
             std::optional<QByteArray>("Bearer tok"));
    QVERIFY(!s.app.secureStore.entries.contains("sessionToken"));
    QCOMPARE(s.app.navigator.top(), static_cast<platform::ViewController *>(s.login));
}

// Runs the class without a GUI application; the moc include supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
