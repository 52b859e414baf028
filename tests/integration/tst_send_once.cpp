// An order submission must reach the server once, even when the connection dies
// after the server has read it. The transport resends an ordinary request by itself
// when the server closes before answering; these tests run the real transport against
// loopback servers that do exactly that, and count what arrives.

#include "ChildProcess.h"
#include "GatewayProcess.h"
#include "TestPlatform.h"
#include "gateway/GatewayClient.h"
#include "platform/CurlTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace kova;
using namespace kova::test;
using gateway::ApiStatus;
using platform::CurlTransport;
using platform::HttpExchange;
using platform::HttpRequest;

// Passing these options makes a GatewayClient call go through the order-submission path, the one
// guarded by the submission guard that the last two tests check.
const gateway::CallOptions submission{.kind = gateway::CallOptions::Kind::OrderSubmission};

namespace {

// HTTPS on 127.0.0.1 with a throw-away self-signed certificate. Reads whole POSTs,
// counts them, then acts as `mode` says.
class LoopbackServer : public QObject
{
public:
    // Answer replies 200 and closes; CloseAfterRead closes without answering; ResetAfterRead
    // aborts the connection; Stall keeps the connection open and sends nothing.
    enum class Mode { Answer, CloseAfterRead, ResetAfterRead, Stall };

    // Every failed step returns early and leaves the server not listening, which is why each test
    // first checks isListening.
    explicit LoopbackServer(Mode mode) : m_mode(mode)
    {
        if (!m_dir.isValid())
            return;
        QProcess openssl;
        kova::test::endWithTest(openssl);
        openssl.setWorkingDirectory(m_dir.path());
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", "key.pem", "-out", "cert.pem", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30'000) || openssl.exitCode() != 0)
            return;
        QFile certFile(m_dir.filePath("cert.pem"));
        QFile keyFile(m_dir.filePath("key.pem"));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return;
        m_certificates = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
        const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
        if (m_certificates.isEmpty() || key.isNull())
            return;
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(m_certificates.first());
        ssl.setPrivateKey(key);
        m_server.setSslConfiguration(ssl);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackServer::accept);
        // Port 0 lets the system choose a free port; url and host read the port back from the
        // server afterwards.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return m_server.isListening(); }
    // The tests give these to CurlTransport as extra CA certificates, so the self-signed
    // certificate passes verification.
    QList<QSslCertificate> certificates() const { return m_certificates; }
    QUrl url() const
    {
        return QUrl(QString("https://127.0.0.1:%1/kovagateway/api/kovaGWService")
                        .arg(m_server.serverPort()));
    }
    // The base address without a path, which GatewayClient receives in
    // gatewayClientReportsAndGuards.
    QUrl host() const { return QUrl(QString("https://127.0.0.1:%1").arg(m_server.serverPort())); }

    // Counts complete requests that start with "POST "; bodies keeps each request body in the
    // order it arrived.
    int posts = 0;
    QList<QByteArray> bodies;
    QByteArray answer = R"({"returnCode":"00","returnMsg":"OK"})";

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // Each connection gets its own buffer, shared with its readyRead handler, so partial
            // reads pile up until a whole request is there.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                qsizetype length = 0;
                for (const QByteArray &line : buffer->left(headerEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                // The handler waits until the whole body is in. Example: if the headers end at
                // index 200 and Content-Length is 5000, it needs at least 200 + 4 + 5000 = 5204
                // buffered bytes.
                if (buffer->size() - headerEnd - 4 < length)
                    return;
                if (buffer->startsWith("POST "))
                    ++posts;
                bodies << buffer->mid(headerEnd + 4, length);
                // The buffer is emptied so that a further request on the same connection is parsed
                // from its own first byte.
                buffer->clear();
                respond(socket);
            });
            // Each socket deletes itself once the peer or the server closes it.
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void respond(QTcpSocket *socket)
    {
        switch (m_mode) {
        case Mode::Answer:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(answer.size()) + "\r\nConnection: close\r\n\r\n" +
                          answer);
            socket->disconnectFromHost();
            break;
        case Mode::CloseAfterRead:
            // A normal close after the whole request was read but before any answer, the case in
            // which the transport resends an ordinary request.
            socket->disconnectFromHost();
            break;
        case Mode::ResetAfterRead:
            // An abort drops the connection at once instead of closing it in order, which gives
            // the transport a different failure from the one above.
            socket->abort();
            break;
        case Mode::Stall:
            // Nothing is sent and the socket stays open, so only a client-side timeout can end the
            // exchange.
            break;
        }
    }

    Mode m_mode;
    QTemporaryDir m_dir;
    QList<QSslCertificate> m_certificates;
    QSslServer m_server;
};

HttpRequest envelopePost(const QUrl &url, const QByteArray &body, bool atMostOnce)
{
    HttpRequest request;
    request.url = url;
    request.body = body;
    request.headers = {{"Content-Type", "application/json"}};
    // This is the flag the closedBeforeAnswer rows vary; it is the only difference between a
    // submission row and an ordinary row.
    request.sendAtMostOnce = atMostOnce;
    return request;
}

std::optional<HttpExchange> postAndAwait(CurlTransport &transport, const HttpRequest &request,
                                         int timeoutMs = 20'000)
{
    std::optional<HttpExchange> result;
    transport.post(request, [&](const HttpExchange &ex) { result = ex; });
    // nullopt on timeout makes the caller's QVERIFY(ex) fail instead of letting the test hang.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs))
        return std::nullopt;
    return result;
}

// A submission as large as a busy day: 30 orders of 20 copies.
QByteArray bigSubmission()
{
    QJsonArray lines;
    // 600 lines is 30 orders times 20 copies; each orderSeq is padded to 36 digits, and the
    // Chinese text lets answeredSubmissionArrivesWhole check that non-ASCII bytes arrive
    // unchanged.
    for (int i = 0; i < 600; ++i)
        lines.append(QJsonObject{{"orderSeq", QString("%1").arg(i, 36, 10, QChar('0'))},
                                 {"matnrName", "水泥 425 散裝"},
                                 {"bstkd", "散裝車 早上送達"}});
    const QJsonObject params{{"userID", "E10001"}, {"eipOrder2List", lines}};
    return gateway::GatewayClient::envelope("ZSD_CREATE_EIP_ORDER2", params, true);
}

} // namespace

class TestSendOnce : public QObject
{
    Q_OBJECT

private slots:
    void closedBeforeAnswer_data();
    void closedBeforeAnswer();
    void stalledServerTimesOutWithoutResend();
    void answeredSubmissionArrivesWhole();
    void gatewayClientReportsAndGuards();
    void gatewayCloseAfterRead();
};

void TestSendOnce::closedBeforeAnswer_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("atMostOnce");
    QTest::addColumn<bool>("resentByStack");

    // The ordinary rows show that the servers really provoke the stack's resend, so
    // the at-most-once rows prove something.
    QTest::newRow("closed: submission sent once")
        << int(LoopbackServer::Mode::CloseAfterRead) << true << false;
    QTest::newRow("reset: submission sent once")
        << int(LoopbackServer::Mode::ResetAfterRead) << true << false;
    QTest::newRow("closed: ordinary request is resent")
        << int(LoopbackServer::Mode::CloseAfterRead) << false << true;
    QTest::newRow("reset: ordinary request is resent")
        << int(LoopbackServer::Mode::ResetAfterRead) << false << true;
}

// In every row the transport reports an error with no body, and only the count of POSTs that
// reached the server tells a resend from a single send.
void TestSendOnce::closedBeforeAnswer()
{
    QFETCH(int, mode);
    QFETCH(bool, atMostOnce);
    QFETCH(bool, resentByStack);

    LoopbackServer server{LoopbackServer::Mode(mode)};
    QVERIFY(server.isListening());
    CurlTransport transport({.extraCaCertificates = server.certificates()});
    const auto ex =
        postAndAwait(transport, envelopePost(server.url(), bigSubmission(), atMostOnce));
    QVERIFY(ex);
    QVERIFY(ex->transportError);
    QVERIFY(ex->body.isEmpty());
    QTest::qWait(300); // a late resend would arrive here
    if (resentByStack)
        QVERIFY2(server.posts >= 2, qPrintable(QString::number(server.posts)));
    else
        QCOMPARE(server.posts, 1);
}

void TestSendOnce::stalledServerTimesOutWithoutResend()
{
    LoopbackServer server(LoopbackServer::Mode::Stall);
    QVERIFY(server.isListening());
    // The idle timeout is set far above the total timeout, so the 800 ms total limit is what ends
    // the stalled exchange.
    CurlTransport transport({.idleTimeoutMs = 60'000,
                             .totalTimeoutMs = 800,
                             .extraCaCertificates = server.certificates()});
    const auto ex = postAndAwait(transport, envelopePost(server.url(), bigSubmission(), true));
    QVERIFY(ex);
    QVERIFY(ex->transportError);
    QTest::qWait(300);
    // Giving up on the timeout must not cause a resend either.
    QCOMPARE(server.posts, 1);
}

void TestSendOnce::answeredSubmissionArrivesWhole()
{
    LoopbackServer server(LoopbackServer::Mode::Answer);
    QVERIFY(server.isListening());
    CurlTransport transport({.extraCaCertificates = server.certificates()});
    const QByteArray body = bigSubmission();
    // Two rounds on the same transport show that the at-most-once flag does not block a second,
    // separate submission that was answered.
    for (int round = 1; round <= 2; ++round) {
        const auto ex = postAndAwait(transport, envelopePost(server.url(), body, true));
        QVERIFY(ex);
        QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
        QCOMPARE(ex->httpStatus, 200);
        QCOMPARE(ex->body, server.answer);
        QCOMPARE(server.posts, round);
        QCOMPARE(server.bodies.last(), body);
    }
}

void TestSendOnce::gatewayClientReportsAndGuards()
{
    LoopbackServer server(LoopbackServer::Mode::CloseAfterRead);
    QVERIFY(server.isListening());
    CurlTransport transport({.extraCaCertificates = server.certificates()});
    FakeClock clock;
    // Both addresses point at the loopback server, so every call the client makes lands there.
    gateway::GatewayClient client(transport, clock, {server.host(), server.host()});
    const QJsonObject params{{"userID", "E10001"},
                             {"eipOrder2List", QJsonArray{QJsonObject{{"orderSeq", "A"}}}}};

    std::optional<ApiStatus> first;
    bool hadExchange = false;
    client.call(
        "ZSD_CREATE_EIP_ORDER2", params, this,
        [&](const auto &reply) {
            first = reply.status;
            hadExchange = reply.value.has_value();
        },
        submission);
    QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 20'000);
    // A connection lost before any answer is reported as code 9999 with the message meant for the
    // user.
    QCOMPARE(*first, (ApiStatus{false, "9999", "無法連結伺服器，麻煩稍後再試", std::nullopt}));
    // The reply still carries a value even though the status reports failure.
    QVERIFY(hadExchange);
    QCOMPARE(server.posts, 1);

    // The user tries again at once: refused here, nothing reaches the server.
    clock.advance(20);
    std::optional<ApiStatus> second;
    client.call(
        "ZSD_CREATE_EIP_ORDER2", params, this, [&](const auto &reply) { second = reply.status; },
        submission);
    // No wait comes before this check: the guard refuses inside call, so the callback has already
    // run when call returns.
    QVERIFY(second);
    QCOMPARE(second->returnCode, QString("ORDER_TIME_LIMIT"));
    QTest::qWait(200);
    // After a short wait the server still shows one POST, which confirms that the refused call
    // never went out.
    QCOMPARE(server.posts, 1);
}

void TestSendOnce::gatewayCloseAfterRead()
{
    GatewayProcess gw;
    QVERIFY2(gw.isRunning(), qPrintable(gw.errorString()));
    // The fault is injected only into the submission call on the real gateway, so this covers the
    // same loss of connection as CloseAfterRead against the production server code.
    QVERIFY(gw.setFault("closeAfterRead", 0, "ZSD_CREATE_EIP_ORDER2", 1));
    CurlTransport transport({.extraCaCertificates = gw.caCertificates()});
    FakeClock clock;
    gateway::GatewayClient client(transport, clock, {gw.gatewayUrl(), gw.versionServiceUrl()});

    std::optional<ApiStatus> status;
    client.call(
        "ZSD_CREATE_EIP_ORDER2", QJsonObject{{"userID", "E10001"}, {"eipOrder2List", QJsonArray()}},
        this, [&](const auto &reply) { status = reply.status; }, submission);
    QTRY_VERIFY_WITH_TIMEOUT(status.has_value(), 20'000);
    QCOMPARE(status->returnCode, QString("9999"));
    QTest::qWait(300);
    // The gateway itself counted one submission, so neither the transport nor the client sent it a
    // second time.
    QCOMPARE(gw.requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
    // The failed submission leaves the order guard armed.
    QVERIFY(client.submissionGuard().orderGuardArmed());
}

QTEST_GUILESS_MAIN(TestSendOnce)
#include "tst_send_once.moc"
