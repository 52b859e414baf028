// Notices on the app's side: permission and registration when the tab bar loads, the
// device token registered with the gateway, and each notice's payload shown.
#include "TestPlatform.h"
#include "context/PushReceiver.h"
#include "shell/TabbarViewController.h"

#include <QJsonDocument>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {
// Counts every request sent to the push history endpoint, answered or not. Shell setup sends such
// requests too, so callers compare a count taken before and after.
int historyRequests(const ScriptedTransport &transport)
{
    return int(std::count_if(transport.sent.begin(), transport.sent.end(), [](const auto &s) {
        return s.request.url.path() == QLatin1String("/kovagw/kovaapi.asmx/userPushHistory");
    }));
}
} // namespace

class TestPushReceiver : public QObject
{
    Q_OBJECT

    // The tab bar as login leaves it, after a look at the notice tab, with the
    // history fetches answered.
    struct Shell
    {
        TestApp app;
        // An empty account leaves "userAccount" unset, which the "nobody's account" row needs. The
        // stored token "OLD" lets a test see whether a registration replaced it.
        explicit Shell(const QString &account = QStringLiteral("demo"))
        {
            app.secureStore.entries.insert("userId", "E10001");
            if (!account.isEmpty())
                app.secureStore.entries.insert("userAccount", account);
            app.secureStore.entries.insert("pushToken", "OLD");
            app.navigator.setRoot(std::make_unique<RootScreen>());
            // Presenting the tab bar is the step that asks push permission and registers the
            // device, so it must come after the secure store entries above are in place.
            app.navigator.present(std::make_unique<shell::TabbarViewController>(*app.context),
                                  platform::Navigator::Presentation::CrossFade);
            // Tab 2 is opened once and tab 0 is shown again, so both tabs have been on screen
            // before any test step runs.
            app.navigator.switchTab(2);
            app.navigator.switchTab(0);
            // Each pass answers one pending request with a generic success, whatever its endpoint.
            // The loop stops only when nothing is left, so the number of setup requests never has
            // to be known.
            while (app.transport.unanswered())
                app.transport.replyJson({{"returnCode", "00"}, {"returnMsg", "OK"}});
            // Lets queued handlers run, so every test starts from settled state.
            drainEvents();
        }
    };

private slots:
    void tabBarAsksAndRegisters();
    void tokenRegistration_data();
    void tokenRegistration();
    void noticePayload_data();
    void noticePayload();
    void noNoticesBetweenLogoutAndLogin();
};

void TestPushReceiver::tabBarAsksAndRegisters()
{
    Shell s;
    using P = platform::PushService;
    // All three options are requested together as one combined flag value.
    QCOMPARE(s.app.push.requestedOptions, P::AlertOption | P::BadgeOption | P::SoundOption);
    QCOMPARE(s.app.push.registrations, 1);
    // Both handlers must be installed, since the other tests call them directly the way the
    // platform would.
    QVERIFY(s.app.push.handlers.deviceToken && s.app.push.handlers.notice);
}

void TestPushReceiver::tokenRegistration_data()
{
    // Columns: raw token bytes, login account, the gateway's reply, token text expected in the
    // form, "pushToken" left in the secure store, and broker password left in the secure store.
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QString>("account");
    QTest::addColumn<platform::HttpExchange>("reply");
    QTest::addColumn<QString>("sentToken");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("keptBrokerPassword"); // the device's broker account

    const auto ok = ScriptedTransport::json({{"returnCode", "00"}, {"returnMsg", "註冊成功"}});
    // Each byte becomes two uppercase hex digits, so 0x0A 0xFF is sent as "0AFF".
    QTest::newRow("two bytes") << QByteArray("\x0a\xff", 2) << "demo" << ok << "0AFF"
                               << "0AFF"
                               << "";
    // The explicit length keeps the zero byte that a plain C string would end at. 0x00 still gives
    // "00", so three bytes give the six characters "0001AB".
    QTest::newRow("zero bytes kept as digits")
        << QByteArray("\x00\x01\xab", 3) << "demo" << ok << "0001AB"
        << "0001AB"
        << "";
    // With no account stored, the userId field is sent empty, and a success still replaces the
    // token.
    QTest::newRow("nobody's account") << QByteArray("\x10", 1) << "" << ok << "10"
                                      << "10"
                                      << "";
    // Any return code other than "00" leaves the earlier token "OLD" in place.
    QTest::newRow("refused") << QByteArray("\x0a\xff", 2) << "demo"
                             << ScriptedTransport::json({{"returnCode", "02"}, {"returnMsg", "x"}})
                             << "0AFF"
                             << "OLD"
                             << "";
    // A transport failure and a non-JSON 502 page are treated like a refusal: the old token stays.
    QTest::newRow("no answer") << QByteArray("\x0a\xff", 2) << "demo"
                               << ScriptedTransport::failure() << "0AFF"
                               << "OLD"
                               << "";
    QTest::newRow("not JSON") << QByteArray("\x0a\xff", 2) << "demo"
                              << ScriptedTransport::raw("<html>502</html>", 502) << "0AFF"
                              << "OLD"
                              << "";
    // The broker password is stored only when a successful reply carries broker fields.
    QTest::newRow("with a broker account") << QByteArray("\x0a\xff", 2) << "demo"
                                           << ScriptedTransport::json({{"returnCode", "00"},
                                                                       {"returnMsg", "註冊成功"},
                                                                       {"brokerUser", "0AFF"},
                                                                       {"brokerPassword", "pw"}})
                                           << "0AFF"
                                           << "0AFF"
                                           << "pw";
    // Broker fields in a refused reply are ignored, so neither broker entry is written.
    QTest::newRow("refused, with a broker account")
        << QByteArray("\x0a\xff", 2) << "demo"
        << ScriptedTransport::json({{"returnCode", "02"},
                                    {"returnMsg", "x"},
                                    {"brokerUser", "0AFF"},
                                    {"brokerPassword", "pw"}})
        << "0AFF"
        << "OLD"
        << "";
}

void TestPushReceiver::tokenRegistration()
{
    QFETCH(QByteArray, token);
    QFETCH(QString, account);
    QFETCH(platform::HttpExchange, reply);
    QFETCH(QString, sentToken);
    QFETCH(QString, kept);
    QFETCH(QString, keptBrokerPassword);

    Shell s(account);
    // Shell has already sent requests, so the count is taken here to check that the token sends
    // exactly one more.
    const size_t before = s.app.transport.sent.size();
    // Calls the handler the tab bar installed, as the device would on delivering a token.
    s.app.push.handlers.deviceToken(token);
    QCOMPARE(s.app.transport.sent.size(), before + 1);
    const auto &sent = s.app.transport.sent.back();
    QCOMPARE(sent.request.url, QUrl("https://gw.test/kovagw/kovaapi.asmx/pushRegistration"));
    // The login name, not the user id, and "os" always "0".
    QCOMPARE(sent.formFields(), (QList<QPair<QString, QString>>{
                                    {"token", sentToken}, {"userId", account}, {"os", "0"}}));
    // The request is checked before the reply is given; the reply answers that pending
    // registration request.
    s.app.transport.reply(reply);
    drainEvents();
    // value() gives an empty string for a missing key, so "" in the data means the entry is absent
    // or empty.
    QCOMPARE(s.app.secureStore.entries.value("pushToken"), kept);
    QCOMPARE(s.app.secureStore.entries.value("pushBrokerPassword"), keptBrokerPassword);
    // contains() tells "no broker user stored" apart from "stored but empty", which value() above
    // cannot.
    QCOMPARE(s.app.secureStore.entries.contains("pushBrokerUser"), !keptBrokerPassword.isEmpty());
    QVERIFY(s.app.alerts.shown.isEmpty()); // failures are silent
}

void TestPushReceiver::noticePayload_data()
{
    // Rows cover a payload whose "aps" is missing or not an object, and every kind of "alert"
    // value inside an object "aps".
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("received");   // vibration, sound, lists fetched again
    QTest::addColumn<QString>("message"); // of the "收到訊息" alert; null: none

    // When "aps" is missing, text or an array, the notice is ignored: no feedback, no refetch, no
    // alert.
    QTest::newRow("no aps") << QByteArray(R"({"alert":"x"})") << false << QString();
    QTest::newRow("aps text") << QByteArray(R"({"aps":"x"})") << false << QString();
    QTest::newRow("aps array") << QByteArray(R"({"aps":["x"]})") << false << QString();
    // An "aps" object counts as received even without a usable alert. A null QString in the
    // message column means no alert is expected.
    QTest::newRow("no alert") << QByteArray(R"({"aps":{"sound":"default"}})") << true << QString();
    QTest::newRow("alert a number") << QByteArray(R"({"aps":{"alert":5}})") << true << QString();
    QTest::newRow("alert a dictionary")
        << QByteArray(R"({"aps":{"alert":{"body":"x"}}})") << true << QString();
    QTest::newRow("alert null") << QByteArray(R"({"aps":{"alert":null}})") << true << QString();
    // Only a string alert is shown, and its text is shown unchanged.
    QTest::newRow("text alert") << QByteArray(R"({"aps":{"alert":"訂單 0010000013 已出貨 5"}})")
                                << true << "訂單 0010000013 已出貨 5";
}

void TestPushReceiver::noticePayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, received);
    QFETCH(QString, message);

    Shell s;
    // History requests from Shell setup are counted first, so only those the notice causes are
    // compared.
    const int fetched = historyRequests(s.app.transport);
    // Every payload here is a top-level JSON object, so object() hands the handler the payload
    // itself.
    s.app.push.handlers.notice(QJsonDocument::fromJson(payload).object());
    drainEvents();
    // Feedback is recorded in order: vibration first, then sound.
    QCOMPARE(s.app.push.feedback, received ? QStringList({"vibrate", "sound"}) : QStringList());
    // The home screen's newest notice and the history tab follow.
    QCOMPARE(historyRequests(s.app.transport) - fetched, received ? 2 : 0);
    // Checked with isNull(), not isEmpty(), because a null QString is the data's marker for "no
    // alert".
    if (message.isNull()) {
        QVERIFY(s.app.alerts.shown.isEmpty());
        return;
    }
    QCOMPARE(s.app.alerts.shown.size(), 1);
    QCOMPARE(s.app.alerts.shown[0].title, QString("收到訊息"));
    QCOMPARE(s.app.alerts.shown[0].message, message);
    QCOMPARE(s.app.alerts.buttonTitles(), QStringList({"確定"}));
    // tap() is true only if a button with that title is showing; tapping it dismisses the alert.
    QVERIFY(s.app.alerts.tap("確定"));
}

void TestPushReceiver::noNoticesBetweenLogoutAndLogin()
{
    Shell s;
    // The notice is built before the session ends and delivered only after the next login.
    const QJsonObject notice{{"aps", QJsonObject{{"alert", "給上一位使用者"}}}};
    // Ending the session removes both push handlers, so nothing from the previous user reaches the
    // new one.
    s.app.context->endSession();
    QVERIFY(!s.app.push.handlers.notice); // the device hands notices to nobody
    QVERIFY(!s.app.push.handlers.deviceToken);
    // The next login registers the device again and shows notices again.
    s.app.navigator.setRoot(std::make_unique<RootScreen>());
    // A new tab bar on the same context repeats the permission and registration step, so the
    // registration count goes from 1 to 2.
    s.app.navigator.present(std::make_unique<shell::TabbarViewController>(*s.app.context),
                            platform::Navigator::Presentation::CrossFade);
    QCOMPARE(s.app.push.registrations, 2);
    // After the new login the same notice is shown as one alert.
    s.app.push.handlers.notice(notice);
    drainEvents();
    QCOMPARE(s.app.alerts.shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestPushReceiver)
#include "tst_push_receiver.moc"
