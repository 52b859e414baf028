// The real transport against kova-gateway: completions run straight from the reply on
// the transport's thread, so ending the transport, even from inside one of them, must
// neither crash nor let another completion run afterwards.
#include "GatewayProcess.h"
#include "gateway/GatewayClient.h"
#include "platform/NetworkTransport.h"

#include <QTest>
#include <QThread>

#include <memory>

using namespace kova;
using kova::platform::HttpExchange;
using kova::platform::HttpRequest;
using kova::platform::NetworkTransport;

// QTest runs initTestCase first, then each remaining private slot in turn, and runs a data-driven
// test once per row of its _data slot.
class TestNetworkTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void endedWhileExchangesRun_data();
    void endedWhileExchangesRun();
    void postFromAnotherThreadCompletesOnTransportThread();

private:
    HttpRequest login() const;
    // The single gateway process for the whole class, started in initTestCase; login()
    // dereferences it and so depends on that having run first.
    std::unique_ptr<test::GatewayProcess> m_gw;
};

void TestNetworkTransport::initTestCase()
{
    m_gw = std::make_unique<test::GatewayProcess>();
    // A failure here stops QTest from running the remaining test functions, so none of them
    // touches a gateway that is not running.
    QVERIFY2(m_gw->isRunning(), qPrintable(m_gw->errorString()));
}

HttpRequest TestNetworkTransport::login() const
{
    HttpRequest request;
    request.url = m_gw->envelopeUrl();
    // The password is sent only as the digest from passwordDigest, wrapped in the gateway's
    // "login" envelope.
    request.body = gateway::GatewayClient::envelope(
        "login",
        QJsonObject{{"user_name", "demo"},
                    {"password", gateway::GatewayClient::passwordDigest("kova2026")}},
        false);
    request.headers = {{"Content-Type", "application/json"}};
    return request;
}

void TestNetworkTransport::endedWhileExchangesRun_data()
{
    QTest::addColumn<bool>("endInCompletion");
    QTest::addColumn<bool>("submission");
    QTest::addColumn<int>("expectedCompletions");
    // Three posts are in flight; the first completion destroys the transport, so the other two
    // must never run: 1 completion, and answered holds that first reply.
    QTest::newRow("ended from the first completion") << true << false << 1;
    QTest::newRow("ended from the first completion, at-most-once exchanges") << true << true << 1;
    // The transport is destroyed right after posting, before any reply can arrive: 0 completions,
    // and answered keeps its initial false.
    QTest::newRow("ended before any answer") << false << false << 0;
}

void TestNetworkTransport::endedWhileExchangesRun()
{
    QFETCH(bool, endInCompletion);
    QFETCH(bool, submission);
    QFETCH(int, expectedCompletions);

    // The transport is held in a unique_ptr so that a completion can destroy it through the
    // captured reference.
    auto transport = std::make_unique<NetworkTransport>(
        NetworkTransport::Options{.extraCaCertificates = m_gw->caCertificates()});
    HttpRequest request = login();
    request.sendAtMostOnce = submission;
    int completions = 0;
    bool answered = false;
    for (int i = 0; i < 3; ++i)
        transport->post(request, [&](const HttpExchange &ex) {
            ++completions;
            answered = !ex.transportError && ex.httpStatus == 200;
            if (endInCompletion)
                transport.reset();
        });
    if (!endInCompletion)
        transport.reset();

    // The wait happens only when a completion is expected; with 0 expected it would just run out
    // its 20 s.
    if (expectedCompletions)
        QTRY_VERIFY_WITH_TIMEOUT(completions > 0, 20'000);
    QTest::qWait(500); // a late completion would show up here
    QCOMPARE(completions, expectedCompletions);
    // answered stays true only if the completion that ran saw no transport error and HTTP status
    // 200.
    QCOMPARE(answered, expectedCompletions > 0);
}

void TestNetworkTransport::postFromAnotherThreadCompletesOnTransportThread()
{
    NetworkTransport transport({.extraCaCertificates = m_gw->caCertificates()});
    std::optional<HttpExchange> result;
    QThread *completedOn = nullptr;
    // post is called from a second thread while the transport was created on the test thread.
    std::unique_ptr<QThread> caller(QThread::create([&] {
        transport.post(login(), [&](const HttpExchange &ex) {
            result = ex;
            completedOn = QThread::currentThread();
        });
    }));
    caller->start();
    // The caller thread ends as soon as post returns; it never waits for the reply.
    QVERIFY(caller->wait(10'000));
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20'000);
    // The completion runs on the transport's thread, which is the test thread here, and not on the
    // thread that called post.
    QCOMPARE(completedOn, QThread::currentThread());
    QVERIFY(!result->transportError);
    QCOMPARE(result->httpStatus, 200);
}

QTEST_MAIN(TestNetworkTransport)
#include "tst_network_transport.moc"
