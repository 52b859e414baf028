// The client core against a real kova-gateway over HTTPS: every way an exchange
// can go wrong ends in the right status, once, on the main thread.
#include "LiveContext.h"
#include "gateway/GatewayClient.h"
#include "gateway/ReplyInterpreter.h"
#include "platform/CurlTransport.h"
#include "shell/LoginViewController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>

using namespace kova;
using namespace kova::test;

namespace {
// The CA list comes second so that a test can pass an empty list to leave the gateway's CA out.
// totalTimeoutMs and gatewayHost are passed on to LiveContext unchanged. The stall test passes
// 1500 as its whole-exchange limit.
struct LiveApp : LiveContext
{
    LiveApp(const GatewayProcess &gw, QList<QSslCertificate> ca, int totalTimeoutMs = 40'000,
            QUrl gatewayHost = {})
        : LiveContext(gw, totalTimeoutMs, gatewayHost, std::move(ca))
    {
    }

    // Runs one operation and waits for its status.
    gateway::ApiStatus call(const QString &api, const QJsonObject &params, int waitMs = 20'000)
    {
        // The callback stores the status, counts its runs and records its thread, so call() can
        // demand exactly one completion on the calling thread.
        std::optional<gateway::ApiStatus> result;
        int completions = 0;
        Qt::HANDLE thread = nullptr;
        context->gateway().call(api, params, nullptr, [&](const auto &reply) {
            const gateway::ApiStatus &s = reply.status;
            result = s;
            ++completions;
            thread = QThread::currentThreadId();
        });
        // qWaitFor spins the event loop, which lets the completion arrive. Without one, the result
        // is a failure whose returnCode is "timeout", so any comparison of codes fails visibly.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, waitMs))
            return {false, "timeout", "no completion", std::nullopt};
        // After the first completion, 50 ms more of event processing gives a duplicate completion
        // time to raise the count before it is checked.
        QTest::qWait(50); // a second completion would show up here
        // Two completions, or one on another thread, turn even a successful reply into a failure
        // with code "bad completion" and the count as its message.
        if (completions != 1 || thread != QThread::currentThreadId())
            return {false, "bad completion", QString::number(completions), std::nullopt};
        return *result;
    }
};

// The login parameters shared by most tests. The password goes through passwordDigest() exactly as
// the client sends it.
const QJsonObject demoLogin{{"user_name", "demo"},
                            {"password", gateway::GatewayClient::passwordDigest("kova2026")}};
} // namespace

// One gateway process serves every test. Each test builds its own LiveApp, so no client state
// carries over between tests.
class TestTransportFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginOverHttps();
    void faults_data();
    void faults();
    void stallEndsAtWholeExchangeLimit();
    void refusedConnection();
    void untrustedCertificate();
    void badInputGetsClearReply_data();
    void badInputGetsClearReply();
    void loginScreenAgainstGateway();
    void forcedUpdateAnnounced();

private:
    std::unique_ptr<GatewayProcess> m_gw;
};

void TestTransportFaults::initTestCase()
{
    // If the gateway fails to start, QVERIFY2 here aborts the whole run and reports the gateway's
    // error text.
    m_gw = std::make_unique<GatewayProcess>();
    QVERIFY2(m_gw->isRunning(), qPrintable(m_gw->errorString()));
}

void TestTransportFaults::loginOverHttps()
{
    LiveApp app(*m_gw, m_gw->caCertificates());
    const gateway::ApiStatus ok = app.call("login", demoLogin);
    QVERIFY2(ok.isSuccess, qPrintable(ok.message));
    // A successful login must carry appUserInfo.userID in the reply object.
    QVERIFY(!ok.object().value("appUserInfo").toObject().value("userID").toString().isEmpty());

    const gateway::ApiStatus refused =
        app.call("login", {{"user_name", "demo"},
                           {"password", gateway::GatewayClient::passwordDigest("wrong")}});
    QVERIFY(!refused.isSuccess);
    // A refusal must be a real gateway answer. It must not be "00", which is success, nor "9999",
    // which the fault table below expects for transport and parse failures.
    QVERIFY(refused.returnCode != "00" && refused.returnCode != "9999");
    QVERIFY(!refused.message.isEmpty());
}

void TestTransportFaults::faults_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    // Each row gives a fault mode, the expected returnCode and the expected message; an empty
    // message skips the message check. An HTML page gives the unparseable-reply text. A dropped or
    // early-closed connection gives the transport-failure text. HTTP 500 with a JSON body is still
    // read, giving "99". A 300 ms delay still ends in "00".
    QTest::newRow("html error page") << "html"
                                     << "9999" << gateway::unparseableReplyText();
    QTest::newRow("dropped connection") << "drop"
                                        << "9999" << gateway::transportFailureText();
    QTest::newRow("closed after reading") << "closeAfterRead"
                                          << "9999" << gateway::transportFailureText();
    QTest::newRow("HTTP 500 with JSON") << "http500"
                                        << "99" << QString();
    QTest::newRow("delayed but fine") << "delay"
                                      << "00" << QString();
}

void TestTransportFaults::faults()
{
    QFETCH(QString, mode);
    QFETCH(QString, code);
    QFETCH(QString, message);
    LiveApp app(*m_gw, m_gw->caCertificates());
    // With no times argument, setFault() sends -1, so the fault stays until clearFault().
    QVERIFY(m_gw->setFault(mode, 300, "login")); // every attempt: the stack may retry by itself
    const gateway::ApiStatus s = app.call("login", demoLogin);
    // The fault is cleared before any comparison, because a failing QCOMPARE returns at once and
    // would otherwise leave it on for the next row.
    m_gw->clearFault();
    QCOMPARE(s.returnCode, code);
    if (!message.isEmpty())
        QCOMPARE(s.message, message);
}

void TestTransportFaults::stallEndsAtWholeExchangeLimit()
{
    // The whole-exchange limit is only 1.5 s. The stall fault, with times set to 1, hits one
    // request only.
    LiveApp app(*m_gw, m_gw->caCertificates(), 1500);
    QVERIFY(m_gw->setFault("stall", 0, "login", 1));
    QElapsedTimer t;
    t.start();
    const gateway::ApiStatus s = app.call("login", demoLogin);
    const qint64 took = t.elapsed();
    m_gw->clearFault();
    QCOMPARE(s.returnCode, QString("9999"));
    QCOMPARE(s.message, gateway::transportFailureText());
    // Only a lower bound is checked, with 100 ms of slack for timers: the exchange must last until
    // the limit and not end sooner.
    QVERIFY2(took >= 1400, qPrintable(QString::number(took))); // not before the limit
}

void TestTransportFaults::refusedConnection()
{
    // Listening on port 0 and closing again yields a port that was free and now has no listener,
    // so the client's connect is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    LiveApp app(*m_gw, m_gw->caCertificates(), 40'000,
                QUrl(QString("https://127.0.0.1:%1").arg(port)));
    const gateway::ApiStatus s = app.call("login", demoLogin);
    QCOMPARE(s.returnCode, QString("9999"));
    QCOMPARE(s.message, gateway::transportFailureText());
    // A refused connection leaves no reply JSON at all.
    QVERIFY(!s.returnJson);
}

void TestTransportFaults::untrustedCertificate()
{
    // Without the gateway's CA the certificate does not verify: a transport failure,
    // and the request never reaches the gateway.
    m_gw->resetStats();
    // An empty CA list gives the context no trust in the gateway's certificate.
    LiveApp app(*m_gw, {});
    const gateway::ApiStatus s = app.call("login", demoLogin);
    QCOMPARE(s.returnCode, QString("9999"));
    QCOMPARE(s.message, gateway::transportFailureText());
    // The counters were reset just before, so a count of zero shows that the TLS failure stopped
    // the request before the gateway handled it.
    QCOMPARE(m_gw->requestCount("login"), 0);

    // A name the certificate was not made for fails the same way.
    LiveApp wrongName(*m_gw, m_gw->caCertificates(), 40'000,
                      QUrl(QString("https://127.0.0.2:%1").arg(m_gw->gatewayUrl().port())));
    QCOMPARE(wrongName.call("login", demoLogin).message, gateway::transportFailureText());
}

void TestTransportFaults::badInputGetsClearReply_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each raw body is malformed in one way: an unknown name, an envelope that is not JSON, a Body
    // that is not JSON, a missing password, and an array as the envelope.
    QTest::newRow("unknown ApiName") << QByteArray(R"({"ApiName":"NO_SUCH_API","Body":""})");
    QTest::newRow("envelope not JSON") << QByteArray("ApiName=login");
    QTest::newRow("Body not JSON") << QByteArray(R"({"ApiName":"login","Body":"{user"})");
    QTest::newRow("missing parameter")
        << QByteArray(R"({"ApiName":"login","Body":"{\"user_name\":\"demo\"}"})");
    QTest::newRow("envelope is an array") << QByteArray(R"([1,2])");
}

void TestTransportFaults::badInputGetsClearReply()
{
    QFETCH(QByteArray, body);
    // The post bypasses the client. An empty error also means the gateway's HTTP status was not
    // one that QNetworkReply reports as an error.
    const GatewayProcess::Reply r = m_gw->post(m_gw->envelopeUrl(), body);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    // The exchange is built by hand, so interpretReply() judges exactly what the gateway sent.
    platform::HttpExchange ex;
    ex.httpStatus = r.status;
    ex.body = r.body;
    const gateway::ApiStatus s = gateway::interpretReply(ex);
    QVERIFY(!s.isSuccess);
    QVERIFY2(s.returnCode != "9999", qPrintable(QString::fromUtf8(r.body))); // a real JSON reply
    QVERIFY(!s.message.isEmpty());
    // The gateway is still there.
    LiveApp app(*m_gw, m_gw->caCertificates());
    // A fresh login after every bad body checks that the gateway survived it.
    QVERIFY(app.call("login", demoLogin).isSuccess);
}

void TestTransportFaults::loginScreenAgainstGateway()
{
    LiveApp app(*m_gw, m_gw->caCertificates());
    // The raw pointer is taken before ownership moves to the navigator. It stays valid for as long
    // as the navigator holds the controller.
    auto vc = std::make_unique<shell::LoginViewController>(*app.context);
    shell::LoginViewController *login = vc.get();
    app.navigator.setRoot(std::move(vc));
    login->setUserName("demo");
    login->setPassword("kova2026");
    login->loginAction();
    // A successful login shows as a second navigator layer, which may take up to 20 s to appear.
    QTRY_COMPARE_WITH_TIMEOUT(app.navigator.layerCount(), 2, 20'000);
    // The login must store the user id and account name, fill in the sales organisation, and raise
    // no alert.
    QVERIFY(app.secureStore.entries.contains("userId"));
    QCOMPARE(app.secureStore.entries.value("userAccount"), QString("demo"));
    QVERIFY(app.context->userInfo().vkorg.has_value());
    QVERIFY(app.alerts.shown.isEmpty());
}

void TestTransportFaults::forcedUpdateAnnounced()
{
    // Version code "0023" comes with a note and a URL. The client must show exactly one alert,
    // using the note as its message and offering a single button.
    QVERIFY(m_gw->setVersionAnswer("0023", "請更新至最新版本", "https://apps.kova.example/order"));
    LiveApp app(*m_gw, m_gw->caCertificates());
    app.context->versionCheck().run();
    QTRY_COMPARE_WITH_TIMEOUT(app.alerts.shown.size(), 1, 20'000);
    QCOMPARE(app.alerts.shown[0].title, QString("有新版本"));
    QCOMPARE(app.alerts.shown[0].message, QString("請更新至最新版本"));
    QCOMPARE(app.alerts.buttonTitles(), QStringList{"立刻更新"});
    // This puts back a plain "00" answer for anything that runs afterwards.
    m_gw->setVersionAnswer("00");
}

QTEST_MAIN(TestTransportFaults)
#include "tst_transport_faults.moc"
