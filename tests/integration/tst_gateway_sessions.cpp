// Sessions at kova-gateway: login hands out a token, every other request must carry
// the session of the user it names, and the app goes back to the login screen when
// its session is refused.
#include "GatewayProcess.h"
#include "LiveContext.h"
#include "gateway/AccountApi.h"
#include "model/Order.h"
#include "shell/LoginViewController.h"
#include "shell/TabbarViewController.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {
// Checks session handling at the gateway: login issues tokens, requests naming a user must carry
// that user's session, failed logins back off, and sessions end on idle time, logout or a password
// change. Helpers in the anonymous namespace wrap the gateway's login, form posts and its
// development clock, which the tests advance instead of waiting. Each test gets a fresh
// GatewayProcess through init and cleanup, so lockouts, clock jumps and changed passwords never
// carry over. The last test drives the app's login screen against the live gateway and checks that
// a refused session returns the user to it. waitMs bounds every wait for an asynchronous result.
constexpr int waitMs = 20000;
// Used to move the gateway's clock by whole hours.
constexpr qint64 hourMs = 3600 * 1000;

// Lower-case hex MD5 of the given bytes, the digest format the login call expects.
QString md5(const char *text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// Sends the password as a digest, so callers pass the plain text of the test accounts.
QJsonObject login(GatewayProcess &gateway, const char *user, const char *password)
{
    return gateway.call("login", {{"user_name", user}, {"password", md5(password)}});
}

// Empty when the reply is not a JSON object or has no returnCode.
QString returnCode(const QJsonObject &reply)
{
    return reply.value("returnCode").toString();
}

// A form endpoint with the given Authorization header (none when empty).
QJsonObject postForm(GatewayProcess &gateway, const QString &path, const QByteArray &fields,
                     const QByteArray &authorization)
{
    // An empty authorization means no header at all, not an empty one, so refusal of requests
    // without a session can be tested.
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!authorization.isEmpty())
        headers.append({"Authorization", authorization});
    return QJsonDocument::fromJson(gateway
                                       .post(gateway.gatewayUrl().resolved(QUrl(path)), fields,
                                             "application/x-www-form-urlencoded", headers)
                                       .body)
        .object();
}

// Moves the gateway's clock forward by the given milliseconds; true only if the gateway confirms
// with 00.
bool advanceClock(GatewayProcess &gateway, qint64 ms)
{
    const auto reply = gateway.post(gateway.gatewayUrl().resolved(QUrl("/dev/clock")),
                                    QJsonDocument(QJsonObject{{"advanceMs", ms}}).toJson());
    return returnCode(QJsonDocument::fromJson(reply.body).object()) == "00";
}
} // namespace

class TestGatewaySessions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loginHandsOutSessions();
    void refusals_data();
    void refusals();
    void formEndpoints_data();
    void formEndpoints();
    void sendMailSendersAreTheSessionsUser();
    void pushRegistrationUnderOneName_data();
    void pushRegistrationUnderOneName();
    void failedLoginsAreLimited();
    void endsAfterTwelveHoursIdle();
    void logoutEndsOnlyThatSession();
    void passwordChangeEndsOtherSessions();
    void appGoesBackToLoginKeepingCart();

private:
    // Recreated for every test by init and destroyed by cleanup, so each test starts from the
    // seeded data.
    std::unique_ptr<GatewayProcess> m_gateway;
};

void TestGatewaySessions::init()
{
    m_gateway = std::make_unique<GatewayProcess>();
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
}

void TestGatewaySessions::cleanup()
{
    m_gateway.reset();
}

void TestGatewaySessions::loginHandsOutSessions()
{
    // Two logins to the same account, to show each login gets its own token.
    const QJsonObject first = login(*m_gateway, "demo", "kova2026");
    const QJsonObject second = login(*m_gateway, "demo", "kova2026");
    QCOMPARE(returnCode(first), QString("00"));
    const QString token = first.value("sessionToken").toString();
    // At least 128 random bits, as header-safe text; every login a new one.
    const QByteArray bits = QByteArray::fromBase64(
        token.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY2(bits.size() >= 16, qPrintable(token));
    QVERIFY(second.value("sessionToken").toString() != token);
    // A refused login opens none.
    QVERIFY(!login(*m_gateway, "demo", "wrong").contains("sessionToken"));
    // Kept only as a hash: not in the gateway's log nor in its files.
    QFile log(m_gateway->dataDir() + "/gateway.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The token from a successful login must not appear verbatim in the gateway's log.
    QVERIFY(!log.readAll().contains(token.toLatin1()));
}

void TestGatewaySessions::refusals_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("params");
    // Code 05 means the session was refused; 01 means the session was accepted but the named user
    // does not exist.
    QTest::addColumn<QString>("sessionOf"); // "": none; "?": an unknown token
    QTest::addColumn<QString>("expected");

    const QJsonObject demoCustomers{{"userID", "E10001"}};
    QTest::newRow("own session") << "clientList" << demoCustomers << "demo"
                                 << "00";
    QTest::newRow("no session") << "clientList" << demoCustomers << ""
                                << "05";
    QTest::newRow("unknown token") << "clientList" << demoCustomers << "?"
                                   << "05";
    QTest::newRow("another user's session") << "clientList" << demoCustomers << "lin"
                                            << "05";
    // An API with no userID accepts any valid session but still refuses a request without one.
    QTest::newRow("naming nobody: any session") << "inco1List" << QJsonObject() << "lin"
                                                << "00";
    QTest::newRow("naming nobody, no session") << "inco1List" << QJsonObject() << ""
                                               << "05";
    QTest::newRow("unknown user") << "clientList" << QJsonObject{{"userID", "nobody-such"}}
                                  << "demo"
                                  << "01";
    // The order names one user in userID while the session belongs to another, so the whole order
    // is refused.
    QTest::newRow("order for another user")
        << "ZSD_CREATE_EIP_ORDER2"
        << QJsonObject{{"userID", "E10001"},
                       {"orderList", QJsonArray{QJsonObject{{"orderSeq", "s-1"}}}}}
        << "lin"
        << "05";
    QTest::newRow("board of another user") << "getBoardsList" << demoCustomers << "chen"
                                           << "05";
}

void TestGatewaySessions::refusals()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, params);
    QFETCH(QString, sessionOf);
    QFETCH(QString, expected);

    // '?' selects a fixed token string instead of any session the gateway issued.
    const QString token = sessionOf == "?" ? QString("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")
                                           : m_gateway->sessionFor(sessionOf);
    const QJsonObject reply = m_gateway->call(api, params, token);
    QCOMPARE(returnCode(reply), expected);
    // Every session refusal carries the same fixed message, which the app shows when sending the
    // user back to login.
    if (expected == "05")
        QCOMPARE(reply.value("returnMsg").toString(), QString("登入逾時，請重新登入"));
}

void TestGatewaySessions::formEndpoints_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("sessionOf");
    QTest::addColumn<QString>("expected");

    const QString registration = "/kovagw/kovaapi.asmx/pushRegistration";
    const QString history = "/kovagw/kovaapi.asmx/userPushHistory";
    // Both form endpoints take the user in their fields, so the session must match that user just
    // as for envelope calls.
    const QByteArray demoDevice = "token=ABCDEF01&userId=demo&os=linux";
    const QByteArray demoHistory = "userId=E10001&lastNewsId=";
    QTest::newRow("registration") << registration << demoDevice << "demo"
                                  << "00";
    QTest::newRow("registration without session") << registration << demoDevice << ""
                                                  << "05";
    QTest::newRow("registration for another") << registration << demoDevice << "lin"
                                              << "05";
    QTest::newRow("history") << history << demoHistory << "demo"
                             << "00";
    QTest::newRow("history without session") << history << demoHistory << ""
                                             << "05";
    QTest::newRow("history of another") << history << demoHistory << "huang"
                                        << "05";
}

void TestGatewaySessions::formEndpoints()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, fields);
    QFETCH(QString, sessionOf);
    QFETCH(QString, expected);
    const QByteArray authorization = sessionOf.isEmpty()
                                         ? QByteArray()
                                         : "Bearer " + m_gateway->sessionFor(sessionOf).toLatin1();
    QCOMPARE(returnCode(postForm(*m_gateway, path, fields, authorization)), expected);
}

void TestGatewaySessions::sendMailSendersAreTheSessionsUser()
{
    // The sender of every notice must be the session's user, not only the first.
    const QJsonObject mail{{"otVbeln", "0010000001"}, {"userId", "E10001"}};
    const QJsonObject other{{"otVbeln", "0010000008"}, {"userId", "E10003"}};
    const QJsonObject reply = m_gateway->call(
        "sendMail", {{"sendMailList", QJsonArray{mail, other}}}, m_gateway->sessionFor("demo"));
    QCOMPARE(returnCode(reply), QString("05"));
    // The outbox stays empty, so not even the valid first notice was sent before the refusal.
    QVERIFY(m_gateway->outbox().isEmpty());
}

void TestGatewaySessions::pushRegistrationUnderOneName_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("expected");
    QTest::newRow("login name") << "demo"
                                << "00";
    // A device may be registered under the login name or under the user id of the same account.
    QTest::newRow("user id") << "E10001"
                             << "00";
    QTest::newRow("unknown user") << "nobody-such"
                                  << "01";
}

void TestGatewaySessions::pushRegistrationUnderOneName()
{
    QFETCH(QString, named);
    QFETCH(QString, expected);
    const QByteArray session = "Bearer " + m_gateway->sessionFor("demo").toLatin1();
    // The device token is later passed as userId to the history endpoint to ask for that device's
    // notices.
    const QByteArray token = "0A1B2C3D4E5F";
    QCOMPARE(
        returnCode(postForm(*m_gateway, "/kovagw/kovaapi.asmx/pushRegistration",
                            "token=" + token + "&userId=" + named.toUtf8() + "&os=linux", session)),
        expected);
    // The device's history (asked by its token) holds its user's notices only when it is
    // registered under the name notices are sent to.
    QVERIFY(!m_gateway->sendPush("demo", "給這台裝置").isEmpty());
    const QJsonObject history = postForm(*m_gateway, "/kovagw/kovaapi.asmx/userPushHistory",
                                         "userId=" + token + "&lastNewsId=", session);
    QStringList titles;
    for (const QJsonValue &notice : history.value("pushList").toArray())
        titles << notice.toObject().value("title").toString();
    // For an unknown user the registration failed, so the device has no history holding the
    // notice.
    QCOMPARE(titles.contains("給這台裝置"), expected == "00");
}

void TestGatewaySessions::failedLoginsAreLimited()
{
    const auto attempt = [&](const char *user, const char *password) {
        const QJsonObject reply = login(*m_gateway, user, password);
        // The fixed back-off message is checked inside a lambda so QCOMPARE's early return leaves
        // only that lambda, and attempt still returns the code.
        if (returnCode(reply) == "06")
            [&] {
                QCOMPARE(reply.value("returnMsg").toString(), QString("嘗試次數過多，請稍後再試"));
            }();
        return returnCode(reply);
    };
    // Per account: a few wrong passwords are answered as such, then even the right one
    // waits out the back-off; other accounts are not held up.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(attempt("huang", "guess"), QString("01"));
    QCOMPARE(attempt("huang", "guess"), QString("06"));
    QCOMPARE(attempt("huang", "kova2026"), QString("06"));
    QCOMPARE(attempt("demo", "kova2026"), QString("00"));
    // After 2000 ms one more wrong password is answered normally, and the failure after it starts
    // a longer wait.
    QVERIFY(advanceClock(*m_gateway, 2000));
    QCOMPARE(attempt("huang", "guess"), QString("01"));
    // The back-off doubles with every further failure.
    QCOMPARE(attempt("huang", "guess"), QString("06"));
    // 1500 ms is not enough but 2500 ms in total is, so the second wait lies between those two
    // values.
    QVERIFY(advanceClock(*m_gateway, 1500));
    QCOMPARE(attempt("huang", "kova2026"), QString("06"));
    QVERIFY(advanceClock(*m_gateway, 1000));
    QCOMPARE(attempt("huang", "kova2026"), QString("00"));
    // A success frees the account.
    QCOMPARE(attempt("huang", "guess"), QString("01"));

    // Per address: many names tried from one address lock the address out.
    int refused = 0;
    // Sixty distinct unknown names from the same address; the loop stops at the first 06, and
    // exactly one refusal must be seen.
    for (int i = 0; i < 60 && refused == 0; ++i)
        refused += attempt(qPrintable(QString("guess%1").arg(i)), "guess") == "06";
    QCOMPARE(refused, 1);
    // The address lock then refuses even a correct login for an account that never failed.
    QCOMPARE(attempt("chen", "north2026"), QString("06"));
}

void TestGatewaySessions::endsAfterTwelveHoursIdle()
{
    const QString token = m_gateway->sessionFor("demo");
    const QJsonObject params{{"userID", "E10001"}};
    // Just under twelve hours idle keeps the session alive; using it resets the idle time.
    QVERIFY(advanceClock(*m_gateway, 12 * hourMs - 60'000));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, token)), QString("00"));
    // Idle time counts from the last use.
    QVERIFY(advanceClock(*m_gateway, 12 * hourMs - 60'000));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, token)), QString("00"));
    // Worked times: 24 hours minus two minutes have passed, but the full twelve hours without use
    // now ends the session.
    QVERIFY(advanceClock(*m_gateway, 12 * hourMs));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, token)), QString("05"));
    // Gone for good, also once used again at once.
    QCOMPARE(returnCode(m_gateway->call("clientList", params, token)), QString("05"));
}

void TestGatewaySessions::logoutEndsOnlyThatSession()
{
    const QString first = login(*m_gateway, "demo", "kova2026").value("sessionToken").toString();
    const QString second = login(*m_gateway, "demo", "kova2026").value("sessionToken").toString();
    const QJsonObject params{{"userID", "E10001"}};
    // Logging out ends only that token: it is refused afterwards, a second logout with it gets 05,
    // and the other token of the same account still works.
    QCOMPARE(returnCode(m_gateway->call("logout", {}, first)), QString("00"));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, first)), QString("05"));
    QCOMPARE(returnCode(m_gateway->call("logout", {}, first)), QString("05"));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, second)), QString("00"));
}

void TestGatewaySessions::passwordChangeEndsOtherSessions()
{
    const QString here = login(*m_gateway, "chen", "north2026").value("sessionToken").toString();
    const QString elsewhere =
        login(*m_gateway, "chen", "north2026").value("sessionToken").toString();
    const QString lin = m_gateway->sessionFor("lin");
    // The change is made in one session of the account while a second session of it is open.
    QCOMPARE(returnCode(m_gateway->call("modAppPwd",
                                        {{"userID", "E10002"},
                                         {"password", md5("north2026")},
                                         {"newPassword", md5("north2027")}},
                                        here)),
             QString("00"));
    const QJsonObject params{{"userID", "E10002"}};
    // The session that made the change survives, the other session of that account is ended, and
    // another user's session is untouched.
    QCOMPARE(returnCode(m_gateway->call("clientList", params, here)), QString("00"));
    QCOMPARE(returnCode(m_gateway->call("clientList", params, elsewhere)), QString("05"));
    // Other users keep theirs.
    QCOMPARE(returnCode(m_gateway->call("clientList", {{"userID", "E10003"}}, lin)), QString("00"));
}

void TestGatewaySessions::appGoesBackToLoginKeepingCart()
{
    // Starts the app with no stored session and the login screen as the navigator's root, so only
    // the login below can open one.
    LiveContext live(*m_gateway);
    live.context->gateway().setSessionToken(std::nullopt);
    live.context->startUp();
    auto screen = std::make_unique<shell::LoginViewController>(*live.context);
    shell::LoginViewController *loginScreen = screen.get();
    live.navigator.setRoot(std::move(screen));
    loginScreen->setUserName("demo");
    loginScreen->setPassword("kova2026");
    loginScreen->loginAction();
    // Layer 1 holding the tab bar shows the login succeeded and the app moved past the login
    // screen.
    QTRY_VERIFY_WITH_TIMEOUT(
        qobject_cast<shell::TabbarViewController *>(live.navigator.layerRoot(1)), waitMs);
    // The token from the login is kept in the secure store.
    QVERIFY(!live.secureStore.entries.value("sessionToken").isEmpty());
    model::Order order;
    // A cart entry is put in place so the test can check it survives the return to the login
    // screen.
    live.context->cart().setCartOrders({order});

    // Works in the session the login opened.
    std::optional<gateway::ApiStatus> status;
    // The call runs asynchronously, so the status is recorded by the callback and polled below.
    gateway::AccountApi(live.context->gateway(), live.context->userInfo())
        .clientList(nullptr, [&](const auto &reply) { status = reply.status; });
    QTRY_VERIFY_WITH_TIMEOUT(status.has_value(), waitMs);
    QVERIFY2(status->isSuccess, qPrintable(status->message));

    // A day later the session is over.
    QVERIFY(advanceClock(*m_gateway, 24 * hourMs));
    QObject caller;
    // A caller object is passed and the reply callback ignores the result, because the app's own
    // handling of the refusal is what is checked.
    gateway::AccountApi(live.context->gateway(), live.context->userInfo())
        .clientList(&caller, [](const auto &) {});
    // The login screen becomes the top again, one alert with the fixed refusal message is shown,
    // the cart keeps its order and the stored token is removed.
    QTRY_COMPARE_WITH_TIMEOUT(live.navigator.top(),
                              static_cast<platform::ViewController *>(loginScreen), waitMs);
    QCOMPARE(live.alerts.shown.size(), 1);
    QCOMPARE(live.alerts.shown[0].title, QString("登入逾時，請重新登入"));
    QCOMPARE(live.context->cart().cartOrders().size(), 1);
    QVERIFY(!live.secureStore.entries.contains("sessionToken"));
}

QTEST_GUILESS_MAIN(TestGatewaySessions)
#include "tst_gateway_sessions.moc"
