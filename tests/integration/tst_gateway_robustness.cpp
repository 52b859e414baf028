// kova-gateway against hostile and broken peers: abandoned, idle and half-open
// connections, malformed HTTP, oversize and slow bodies, invalid UTF-8 and deep
// nesting. Afterwards it must still log a user in at once and its database must be
// intact. Every loop here is bounded and talks to loopback only.
#include "GatewayProcess.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using kova::test::GatewayProcess;

namespace {

// Small limits so that the test reaches them quickly.
constexpr int timeoutMs = 2000;
constexpr int maxPerClient = 40;
constexpr int maxConnections = 120;

struct RawAnswer
{
    QByteArray head;
    QByteArray body;
    bool closed = false; // the gateway closed the connection after answering
    int status() const { return head.mid(9, 3).toInt(); }
};

} // namespace

class TestGatewayRobustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void abandonedConnectionsDoNotWedgeTheGateway();
    void connectionsPerClientAreBounded();
    void idleAndHalfOpenConnectionsAreClosed();
    void malformedHttpGetsJson_data();
    void malformedHttpGetsJson();
    void largeBodiesShareOneMemoryBound();
    void slowBodyIsCutOff();
    void slowHeadsAndSilentUploadsLockNobodyOut();
    void hostileEnvelopes_data();
    void hostileEnvelopes();
    void loginFloodLeavesOthersServed();
    void pipelinedRequestsAnsweredInOrder_data();
    void pipelinedRequestsAnsweredInOrder();
    void databaseStaysIntact();

private:
    std::unique_ptr<QSslSocket> encryptedSocket();
    RawAnswer exchange(const QByteArray &request);
    // Sends the bytes in one write and reads `count` answers off the same connection.
    QList<RawAnswer> exchangeMany(const QByteArray &requests, int count);
    // Logs in and returns the milliseconds it took, or -1 when it failed.
    qint64 timedLogin();
    quint16 port() const { return quint16(m_gateway->gatewayUrl().port()); }

    QTemporaryDir m_dbDir;
    std::unique_ptr<GatewayProcess> m_gateway;
};

void TestGatewayRobustness::initTestCase()
{
    QVERIFY(m_dbDir.isValid());
    m_gateway = std::make_unique<GatewayProcess>(
        QStringList{"--db", m_dbDir.filePath("gateway.sqlite"), "--timeout",
                    QString::number(timeoutMs), "--max-per-client", QString::number(maxPerClient),
                    "--max-connections", QString::number(maxConnections)});
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
}

void TestGatewayRobustness::cleanupTestCase()
{
    m_gateway.reset();
}

std::unique_ptr<QSslSocket> TestGatewayRobustness::encryptedSocket()
{
    auto socket = std::make_unique<QSslSocket>();
    socket->setSslConfiguration(m_gateway->sslConfiguration());
    socket->connectToHostEncrypted("127.0.0.1", port());
    if (!socket->waitForEncrypted(10000))
        return nullptr;
    return socket;
}

RawAnswer TestGatewayRobustness::exchange(const QByteArray &request)
{
    RawAnswer answer;
    auto socket = encryptedSocket();
    if (!socket)
        return answer;
    socket->write(request);
    QByteArray data;
    QDeadlineTimer deadline(15000);
    qsizetype headEnd = -1;
    qint64 length = -1;
    while (!deadline.hasExpired()) {
        data += socket->readAll();
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            answer.head = data.left(headEnd);
            const qsizetype at = answer.head.toLower().indexOf("content-length:");
            length =
                at < 0 ? 0 : answer.head.mid(at + 15).split('\r').first().trimmed().toLongLong();
        }
        if (headEnd >= 0 && data.size() - headEnd - 4 >= length)
            break;
        if (!socket->waitForReadyRead(500) && socket->state() != QAbstractSocket::ConnectedState &&
            socket->bytesAvailable() == 0)
            break;
    }
    answer.body = data.mid(headEnd + 4);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->waitForDisconnected(3000);
    answer.closed = socket->state() == QAbstractSocket::UnconnectedState;
    return answer;
}

QList<RawAnswer> TestGatewayRobustness::exchangeMany(const QByteArray &requests, int count)
{
    QList<RawAnswer> answers;
    auto socket = encryptedSocket();
    if (!socket)
        return answers;
    socket->write(requests);
    QByteArray data;
    QDeadlineTimer deadline(15000);
    while (answers.size() < count && !deadline.hasExpired()) {
        data += socket->readAll();
        const qsizetype headEnd = data.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            RawAnswer answer;
            answer.head = data.left(headEnd);
            const qsizetype at = answer.head.toLower().indexOf("content-length:");
            const qint64 length =
                at < 0 ? 0 : answer.head.mid(at + 15).split('\r').first().trimmed().toLongLong();
            if (data.size() - headEnd - 4 >= length) {
                answer.body = data.mid(headEnd + 4, length);
                data.remove(0, headEnd + 4 + length);
                answers.append(answer);
                continue;
            }
        }
        if (!socket->waitForReadyRead(500) && socket->state() != QAbstractSocket::ConnectedState)
            break;
    }
    return answers;
}

qint64 TestGatewayRobustness::timedLogin()
{
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash("kova2026", QCryptographicHash::Md5).toHex());
    QElapsedTimer timer;
    timer.start();
    const QJsonObject reply =
        m_gateway->call("login", {{"user_name", "demo"}, {"password", digest}});
    const qint64 elapsed = timer.elapsed();
    return reply.value("returnCode").toString() == "00" ? elapsed : -1;
}

void TestGatewayRobustness::abandonedConnectionsDoNotWedgeTheGateway()
{
    // Opened and closed before the handshake, as port scanners and dropped mobile
    // links do, then left half-open without a word.
    for (int i = 0; i < 300; ++i) {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", port());
        QVERIFY(socket.waitForConnected(5000));
        if (i % 3 == 0)
            socket.write("\x16\x03\x01"); // the start of a ClientHello, then gone
        socket.waitForBytesWritten(100);
        socket.abort();
    }
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost("127.0.0.1", port());
        QVERIFY(silent.back()->waitForConnected(5000));
    }
    const qint64 ms = timedLogin();
    qInfo("login after 300 abandoned and 100 silent connections: %lld ms", ms);
    QVERIFY2(ms >= 0, "login failed");
    // "Within a second" on a quiet machine; generous here for a loaded CI host.
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
}

void TestGatewayRobustness::connectionsPerClientAreBounded()
{
    // Idle TLS connections from one address beyond its share: the oldest give way.
    std::vector<std::unique_ptr<QSslSocket>> held;
    for (int i = 0; i < maxPerClient + 20; ++i) {
        auto socket = encryptedSocket();
        QVERIFY2(socket, "handshake failed while the client is at its limit");
        held.push_back(std::move(socket));
    }
    const auto open = [&held] {
        int count = 0;
        for (auto &s : held) {
            s->waitForReadyRead(1); // lets the socket notice a close
            count += s->state() == QAbstractSocket::ConnectedState;
        }
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(open() <= maxPerClient, 5000);
    // The newest survive, so a client that just connected is served.
    QCOMPARE(held.back()->state(), QAbstractSocket::ConnectedState);
    QVERIFY(timedLogin() >= 0);
}

void TestGatewayRobustness::idleAndHalfOpenConnectionsAreClosed()
{
    QTcpSocket silent; // never starts a handshake
    silent.connectToHost("127.0.0.1", port());
    QVERIFY(silent.waitForConnected(5000));
    QTcpSocket halfHello; // starts one and stops
    halfHello.connectToHost("127.0.0.1", port());
    QVERIFY(halfHello.waitForConnected(5000));
    halfHello.write("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03");
    auto idle = encryptedSocket(); // encrypted, never asks anything
    QVERIFY(idle);
    auto partial = encryptedSocket(); // half a request head
    QVERIFY(partial);
    partial->write("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Le");

    const auto closed = [](QAbstractSocket &s) {
        s.waitForReadyRead(10);
        s.readAll();
        return s.state() == QAbstractSocket::UnconnectedState;
    };
    QTRY_VERIFY_WITH_TIMEOUT(closed(silent), 4 * timeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(closed(halfHello), 4 * timeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(closed(*idle), 4 * timeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(closed(*partial), 4 * timeoutMs);
}

void TestGatewayRobustness::malformedHttpGetsJson_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");

    const QByteArray post = "POST /kovagateway/api/kovaGWService HTTP/1.1\r\n";
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400;
    QTest::newRow("binary request line") << QByteArray("\x01\x02\x03 / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 400;
    QTest::newRow("space before colon") << QByteArray(post + "Content-Length : 2\r\n\r\n{}") << 400;
    QTest::newRow("folded header") << QByteArray(post + "X-A: 1\r\n  2\r\n\r\n") << 400;
    QTest::newRow("signed length") << QByteArray(post + "Content-Length: +2\r\n\r\n{}") << 400;
    QTest::newRow("two lengths") << QByteArray(post +
                                               "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}")
                                 << 400;
    QTest::newRow("huge length") << QByteArray(post +
                                               "Content-Length: 99999999999999999999\r\n\r\n")
                                 << 400;
    QTest::newRow("body over the limit")
        << QByteArray(post + "Content-Length: 40000000\r\n\r\n") << 413;
    QTest::newRow("chunked") << QByteArray(post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n")
                             << 501;
    QTest::newRow("head without end") << QByteArray(70000, 'x') << 400;
    QByteArray manyHeaders = post;
    for (int i = 0; i < 200; ++i)
        manyHeaders += "X-" + QByteArray::number(i) + ": 1\r\n";
    QTest::newRow("too many headers") << QByteArray(manyHeaders + "\r\n") << 400;
    QTest::newRow("unknown path") << QByteArray("POST /admin HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                                  << 404;
    QTest::newRow("missing photo") << QByteArray("GET /photos/none.jpg HTTP/1.1\r\n\r\n") << 404;
}

void TestGatewayRobustness::malformedHttpGetsJson()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    const RawAnswer answer = exchange(request);
    QVERIFY2(answer.status() == status, answer.head.constData());
    QVERIFY2(answer.head.contains("Content-Type: application/json"), answer.head.constData());
    const QJsonObject reply = QJsonDocument::fromJson(answer.body).object();
    QVERIFY2(reply.value("returnCode").isString() && reply.value("returnMsg").isString(),
             answer.body.constData());
    QVERIFY(timedLogin() >= 0);
}

void TestGatewayRobustness::largeBodiesShareOneMemoryBound()
{
    // The shared bound is what this checks, not the idle limit: under load the handshakes
    // of four uploads at once can outlast the short limit the other cases run with, and
    // the gateway would let the uploads go before reading their heads. A gateway of its
    // own with the usual limit serves this case.
    auto shortLimit = std::exchange(
        m_gateway, std::make_unique<GatewayProcess>(QStringList{"--timeout", "30000"}));
    const auto restore = qScopeGuard([&] { m_gateway = std::move(shortLimit); });
    QVERIFY2(m_gateway->isRunning(), qPrintable(m_gateway->errorString()));
    const QByteArray head =
        "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: 31457280\r\n\r\n";
    // Announced sizes hold no memory: three heads announcing 30 MiB each, with a little
    // of their bodies, leave room for another large body.
    {
        std::vector<std::unique_ptr<QSslSocket>> announced;
        for (int i = 0; i < 3; ++i) {
            announced.push_back(encryptedSocket());
            QVERIFY(announced.back());
            announced.back()->write(head + QByteArray(1024 * 1024, 'x'));
            QVERIFY(announced.back()->waitForBytesWritten(5000));
        }
        const RawAnswer served =
            exchange("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: 8388608\r\n"
                     "Connection: close\r\n\r\n" +
                     QByteArray(8388608, ' '));
        QCOMPARE(served.status(), 200);
    }
    // Bodies that do arrive share one bound for the process: four of 30 MiB sent at once
    // exceed it, and one at least is turned away instead of growing the process. The event
    // loop drives the four together: a socket waited on alone would leave the others
    // silent until the gateway lets them go as too slow, and nothing would be refused.
    struct Upload
    {
        std::unique_ptr<QSslSocket> socket;
        QByteArray answer;
    };
    std::vector<Upload> uploads(4);
    for (Upload &upload : uploads) {
        upload.socket = std::make_unique<QSslSocket>();
        QSslSocket *socket = upload.socket.get();
        socket->setSslConfiguration(m_gateway->sslConfiguration());
        connect(socket, &QSslSocket::encrypted, socket,
                [socket, head] { socket->write(head + QByteArray(31457280 - 1, 'x')); });
        connect(socket, &QSslSocket::readyRead, socket,
                [socket, &upload] { upload.answer += socket->readAll(); });
        socket->connectToHostEncrypted("127.0.0.1", port());
    }
    const auto refused = [&] {
        for (const Upload &upload : uploads)
            if (upload.answer.startsWith("HTTP/1.1 503"))
                return upload.answer;
        return QByteArray();
    };
    // Each upload's socket state, what it has still to send, and the start of its answer.
    const auto states = [&] {
        QByteArray out;
        for (const Upload &upload : uploads)
            out += QByteArray::number(upload.socket->state()) + "/" +
                   QByteArray::number(upload.socket->bytesToWrite()) + "/" +
                   QByteArray::number(upload.socket->encryptedBytesToWrite()) + ":" +
                   upload.answer.left(40) + " | ";
        return out;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(!refused().isEmpty(), states().constData(), 60000);
    QVERIFY(refused().contains("Retry-After"));
    QCOMPARE(QJsonDocument::fromJson(refused().mid(refused().indexOf("\r\n\r\n") + 4))
                 .object()
                 .value("returnCode")
                 .toString(),
             QStringLiteral("99"));
    // Small requests are not held up by the large ones.
    QVERIFY(timedLogin() >= 0);
    // Once the uploads are gone, the memory is free again: the gateway notices their end in
    // its own time. (A deadline of its own, as one try can take seconds.)
    uploads.clear();
    const QByteArray large = "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: "
                             "31457280\r\nConnection: close\r\n\r\n" +
                             QByteArray(31457280, ' ');
    int status = 0;
    for (QDeadlineTimer freed(30000);
         (status = exchange(large).status()) != 200 && !freed.hasExpired();)
        QTest::qWait(100);
    QCOMPARE(status, 200);
}

void TestGatewayRobustness::slowBodyIsCutOff()
{
    auto socket = encryptedSocket();
    QVERIFY(socket);
    socket->write("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
    QElapsedTimer timer;
    timer.start();
    // One byte now and then, never finishing within the bound.
    while (socket->state() == QAbstractSocket::ConnectedState && timer.elapsed() < 6 * timeoutMs) {
        socket->write(" ");
        socket->waitForBytesWritten(100);
        socket->waitForDisconnected(300);
    }
    QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(timedLogin() >= 0);
}

void TestGatewayRobustness::slowHeadsAndSilentUploadsLockNobodyOut()
{
    // A gateway of its own with the default limits: 64 connections per address, and
    // every loopback client shares one.
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const quint16 port = quint16(gateway.gatewayUrl().port());
    // A photo as the app posts one: a JPEG of a few hundred KiB, far over 64 KiB.
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)),
                                              image.width());
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPEG", 90));
    QVERIFY(jpeg.size() > 200 * 1024);

    // 200 request heads that never finish, then three heads announcing 32 MiB bodies
    // that never come.
    const QByteArray slowHead = "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Le";
    const QByteArray silentUpload =
        "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Length: 33554432\r\n\r\n";
    std::vector<std::unique_ptr<QSslSocket>> attackers;
    int settled = 0; // encrypted and written, or turned away
    const auto open = [&](const QByteArray &bytes) {
        auto socket = std::make_unique<QSslSocket>();
        QSslSocket *s = socket.get();
        s->setSslConfiguration(gateway.sslConfiguration());
        connect(s, &QSslSocket::encrypted, s, [s, bytes, &settled] {
            s->disconnect(); // settled once, whatever comes later
            s->write(bytes);
            ++settled;
        });
        connect(s, &QSslSocket::errorOccurred, s, [s, &settled](QAbstractSocket::SocketError) {
            s->disconnect();
            ++settled;
        });
        s->connectToHostEncrypted("127.0.0.1", port);
        attackers.push_back(std::move(socket));
    };
    for (int i = 0; i < 200; ++i)
        open(slowHead);
    QTRY_VERIFY_WITH_TIMEOUT(settled == 200, 60000);
    for (int i = 0; i < 3; ++i)
        open(silentUpload);
    QTRY_VERIFY_WITH_TIMEOUT(settled == 203, 30000);

    // A new client logs in and posts a photo. Both must be served; the times are figures.
    QElapsedTimer timer;
    timer.start();
    const QJsonObject login = gateway.call(
        "login",
        {{"user_name", "demo"},
         {"password", QString::fromLatin1(
                          QCryptographicHash::hash("kova2026", QCryptographicHash::Md5).toHex())}});
    const qint64 loginMs = timer.restart();
    const QJsonObject post = gateway.call("addBoardMsg",
                                          {{"userID", "E10001"},
                                           {"boardID", "B004"},
                                           {"postContent", "工地照片"},
                                           {"postPhoto", QString::fromLatin1(jpeg.toBase64())}},
                                          login.value("sessionToken").toString());
    const qint64 postMs = timer.elapsed();
    int open200 = 0;
    for (auto &s : attackers)
        open200 += s->state() == QAbstractSocket::ConnectedState;
    qInfo("with 200 slow heads and 3 silent 32 MiB uploads opened (%d still open): login %lld ms, "
          "photo post of %lld bytes %lld ms",
          open200, loginMs, qint64(jpeg.size()), postMs);
    QCOMPARE(login.value("returnCode").toString(), QStringLiteral("00"));
    QVERIFY2(post.value("returnCode").toString() == "00",
             qPrintable(QJsonDocument(post).toJson(QJsonDocument::Compact)));
}

void TestGatewayRobustness::hostileEnvelopes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");

    QTest::newRow("invalid UTF-8 envelope")
        << QByteArray("{\"ApiName\":\"login\",\"Body\":\"\xff\xfe\xc3\x28\"}") << "04";
    QTest::newRow("invalid UTF-8 in Body")
        << QByteArray("{\"ApiName\":\"login\",\"Body\":\"{\\\"user_name\\\":\\\"\xc3\x28\\\"}\"}")
        << "04";
    QTest::newRow("lone surrogate escape")
        << QByteArray(R"({"ApiName":"clientList","Body":"{\"userID\":\"\\ud800\"}"})") << "01";
    QTest::newRow("deep nesting") << QByteArray(100000, '[') << "04";
    QTest::newRow("deep nesting in Body")
        << QByteArray("{\"ApiName\":\"login\",\"Body\":\"" + QByteArray(100000, '[') + "\"}")
        << "04";
    QTest::newRow("NUL in ApiName")
        << QByteArray(R"({"ApiName":"login\u0000x","Body":""})") << "03";
    QTest::newRow("huge line list")
        << QByteArray(R"({"ApiName":"ZSD_CREATE_EIP_ORDER2","Body":"{\"userID\":\"E10001\",)"
                      R"(\"eipOrder2List\":[)" +
                      QByteArray("{},").repeated(20000) + R"({}]}"})")
        << "02";
}

void TestGatewayRobustness::hostileEnvelopes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    const auto reply =
        m_gateway->post(m_gateway->envelopeUrl(), body, "application/json",
                        {{"Authorization", "Bearer " + m_gateway->sessionFor("demo").toLatin1()}});
    QCOMPARE(reply.status, 200);
    const QJsonObject object = QJsonDocument::fromJson(reply.body).object();
    QVERIFY2(object.value("returnCode").toString() == code, reply.body.left(300).constData());
    QVERIFY(timedLogin() >= 0);
}

void TestGatewayRobustness::loginFloodLeavesOthersServed()
{
    // 50 clients log in at once, each time on a new TLS connection, for a bounded number
    // of rounds; meanwhile a user on a kept-alive connection asks for the customer list
    // again and again. Every answer must come; how long the kept-alive user waited is a
    // figure for the note, not a bound.
    constexpr int clients = 50;
    constexpr int rounds = 3;
    // A gateway of its own, with the default connection limits (this case's own
    // gateway keeps small ones to reach them quickly).
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    const quint16 port = quint16(gateway.gatewayUrl().port());
    const QByteArray session = gateway.sessionFor("demo").toLatin1();
    QVERIFY(!session.isEmpty());
    const auto request = [](const QByteArray &envelope, const QByteArray &extra) {
        return "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
               "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    };
    const QByteArray loginRequest = request(
        QJsonDocument(
            QJsonObject{
                {"ApiName", "login"},
                {"Body",
                 QString(R"({"user_name":"chen","password":"%1"})")
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash("north2026", QCryptographicHash::Md5).toHex()))}})
            .toJson(QJsonDocument::Compact),
        "Connection: close\r\n");
    const QByteArray listRequest =
        request(R"({"ApiName":"clientList","Body":"{\"userID\":\"E10001\"}"})",
                "Authorization: Bearer " + session + "\r\n");

    // Answers complete when their Content-Length is in.
    const auto takeAnswer = [](QByteArray &data) -> std::optional<QByteArray> {
        const qsizetype headEnd = data.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return std::nullopt;
        const QByteArray head = data.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qint64 length =
            at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
        if (data.size() - headEnd - 4 < length)
            return std::nullopt;
        const QByteArray body = data.mid(headEnd + 4, length);
        data.remove(0, headEnd + 4 + length);
        return body;
    };
    const auto codeOf = [](const QByteArray &body) {
        return QJsonDocument::fromJson(body).object().value("returnCode").toString();
    };

    int loginsLeft = clients * rounds;
    int loginsOk = 0;
    int loginsFailed = 0;
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    std::vector<QByteArray> buffers(clients);
    std::function<void(int)> startLogin = [&](int i) {
        if (loginsLeft == 0)
            return;
        --loginsLeft;
        auto socket = std::make_unique<QSslSocket>();
        QSslSocket *s = socket.get();
        socket->setSslConfiguration(gateway.sslConfiguration());
        buffers[i].clear();
        connect(s, &QSslSocket::encrypted, s, [s, &loginRequest] { s->write(loginRequest); });
        connect(s, &QSslSocket::readyRead, s, [&, s, i] {
            buffers[i] += s->readAll();
            if (const auto body = takeAnswer(buffers[i])) {
                (codeOf(*body) == "00" ? loginsOk : loginsFailed)++;
                s->disconnect();
                s->abort();
                QMetaObject::invokeMethod(
                    this, [&startLogin, i] { startLogin(i); }, Qt::QueuedConnection);
            }
        });
        connect(s, &QSslSocket::errorOccurred, s, [&, s, i](QAbstractSocket::SocketError) {
            ++loginsFailed;
            s->disconnect();
            QMetaObject::invokeMethod(
                this, [&startLogin, i] { startLogin(i); }, Qt::QueuedConnection);
        });
        socket->connectToHostEncrypted("127.0.0.1", port);
        sockets.push_back(std::move(socket));
    };

    auto kept = std::make_unique<QSslSocket>();
    kept->setSslConfiguration(gateway.sslConfiguration());
    kept->connectToHostEncrypted("127.0.0.1", port);
    QVERIFY(kept->waitForEncrypted(10000));
    QList<qint64> waits;
    int listFailures = 0;
    QElapsedTimer sent;
    QByteArray keptData;
    connect(kept.get(), &QSslSocket::readyRead, kept.get(), [&] {
        keptData += kept->readAll();
        while (const auto body = takeAnswer(keptData)) {
            waits.append(sent.elapsed());
            listFailures += codeOf(*body) != "00";
            if (loginsOk + loginsFailed < clients * rounds) {
                sent.restart();
                kept->write(listRequest);
            }
        }
    });
    for (int i = 0; i < clients; ++i)
        startLogin(i);
    sent.start();
    kept->write(listRequest);
    QTRY_VERIFY_WITH_TIMEOUT(loginsOk + loginsFailed == clients * rounds, 300'000);
    QTRY_VERIFY_WITH_TIMEOUT(kept->bytesAvailable() == 0 && keptData.isEmpty(), 30'000);

    std::sort(waits.begin(), waits.end());
    const qint64 p99 =
        waits.isEmpty() ? -1 : waits[qMin(waits.size() - 1, (waits.size() * 99) / 100)];
    qInfo(
        "login flood: %d logins, %d failed; kept-alive customer lists: %lld answered, p50 %lld ms, "
        "p99 %lld ms",
        loginsOk + loginsFailed, loginsFailed, qint64(waits.size()),
        waits.isEmpty() ? -1 : waits[waits.size() / 2], p99);
    QCOMPARE(loginsFailed, 0);
    QCOMPARE(listFailures, 0);
    QVERIFY(waits.size() >= 1);
}

void TestGatewayRobustness::pipelinedRequestsAnsweredInOrder_data()
{
    QTest::addColumn<QStringList>("expected"); // return codes, in order
    QTest::addColumn<QByteArray>("tail");      // sent after the requests, in the same write

    QTest::newRow("three requests") << QStringList{"00", "01", "03"} << QByteArray();
    // The start of a fourth request in the same write waits for the rest of it.
    QTest::newRow("and half a fourth")
        << QStringList{"00", "01", "03"}
        << QByteArray("POST /kovagateway/api/kovaGWService HTTP/1.1\r\nContent-Le");
}

void TestGatewayRobustness::pipelinedRequestsAnsweredInOrder()
{
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, tail);
    const auto request = [](const QByteArray &envelope) {
        return "POST /kovagateway/api/kovaGWService HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/json\r\nContent-Length: " +
               QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    };
    const auto login = [&](const char *password) {
        const QJsonObject body{
            {"user_name", "demo"},
            {"password", QString::fromLatin1(
                             QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex())}};
        return request(
            QJsonDocument(QJsonObject{{"ApiName", "login"},
                                      {"Body", QString::fromUtf8(QJsonDocument(body).toJson())}})
                .toJson(QJsonDocument::Compact));
    };
    const QByteArray all =
        login("kova2026") + login("wrong") + request(R"({"ApiName":"noSuchApi","Body":""})") + tail;
    const QList<RawAnswer> answers = exchangeMany(all, int(expected.size()));
    QStringList codes;
    for (const RawAnswer &answer : answers) {
        QCOMPARE(answer.status(), 200);
        codes << QJsonDocument::fromJson(answer.body).object().value("returnCode").toString();
    }
    QCOMPARE(codes, expected);
}

void TestGatewayRobustness::databaseStaysIntact()
{
    const qint64 ms = timedLogin();
    qInfo("login after the whole run: %lld ms", ms);
    QVERIFY(ms >= 0 && ms < 5000);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(m_dbDir.filePath("gateway.sqlite"));
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    }
    db.close();
}

QTEST_GUILESS_MAIN(TestGatewayRobustness)
#include "tst_gateway_robustness.moc"
