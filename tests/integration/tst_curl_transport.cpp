// The real transport. Against kova-gateway: completions run on the transport's thread
// as transfers finish, so ending the transport, even from inside one of them, must
// neither crash nor let another completion run afterwards. Against a plain HTTP
// fixture: what goes on the wire, which answers count as failures, the reply cap,
// and which requests may ride a kept-alive connection. libcurl itself is loaded while the
// first requests are posted: they wait for it, and fail when it cannot be loaded.
#include "GatewayProcess.h"
#include "gateway/GatewayClient.h"
#include "platform/CurlTransport.h"

#include <QAbstractEventDispatcher>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

using namespace kova;
using kova::platform::CurlTransport;
using kova::platform::HttpExchange;
using kova::platform::HttpRequest;

namespace {

// What the fixture below answers every request with.
struct Answer
{
    int status = 200;
    QByteArray body = R"({"returnCode":"00"})";
    bool chunked = false; // no Content-Length: the size is known only at the end
    bool stall = false;
    bool closeAfterAnswer = false; // without saying so in the answer
    bool echo = false;             // the request's body as the answer's
};

// Plain HTTP/1.1 on 127.0.0.1, served from a thread of its own. Every whole POST is kept
// and answered with the scripted status and body on a kept-alive connection (or not
// answered at all when stalling, or the connection closed after the answer).
class HttpFixture
{
public:
    explicit HttpFixture(Answer answer = Answer()) : m_answer(std::move(answer))
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_home, [this] { listen(); }, Qt::BlockingQueuedConnection);
    }
    ~HttpFixture()
    {
        QMetaObject::invokeMethod(
            &m_home, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    QUrl url() const { return QUrl(QString("http://127.0.0.1:%1/kovagateway/api").arg(m_port)); }
    int connections() const
    {
        QMutexLocker lock(&m_lock);
        return m_connections;
    }
    int closedByServer() const
    {
        QMutexLocker lock(&m_lock);
        return m_closed;
    }
    QList<QByteArray> requests() const // head and body of each
    {
        QMutexLocker lock(&m_lock);
        return m_requests;
    }

private:
    void listen()
    {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        m_server->listen(QHostAddress::LocalHost, 0);
        m_port = m_server->serverPort();
    }

    void serve(QTcpSocket *socket)
    {
        {
            QMutexLocker lock(&m_lock);
            ++m_connections;
        }
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            for (;;) {
                const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                qsizetype length = 0;
                for (const QByteArray &line : buffer->left(headEnd).split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toLongLong();
                if (buffer->size() < headEnd + 4 + length)
                    return;
                const QByteArray body = buffer->mid(headEnd + 4, length);
                {
                    QMutexLocker lock(&m_lock);
                    m_requests << buffer->left(headEnd + 4 + length);
                }
                buffer->remove(0, headEnd + 4 + length);
                if (m_answer.stall)
                    continue;
                socket->write(response(m_answer.echo ? body : m_answer.body));
                if (m_answer.closeAfterAnswer) {
                    socket->disconnectFromHost();
                    if (socket->state() == QAbstractSocket::UnconnectedState ||
                        socket->waitForDisconnected()) {
                        QMutexLocker lock(&m_lock);
                        ++m_closed;
                    }
                    return;
                }
            }
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }

    QByteArray response(const QByteArray &body) const
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(m_answer.status) +
                         " Answer\r\nContent-Type: application/json\r\n";
        if (!m_answer.chunked)
            return out + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        out += "Transfer-Encoding: chunked\r\n\r\n";
        for (qsizetype at = 0; at < body.size(); at += 100) {
            const QByteArray chunk = body.mid(at, 100);
            out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
        }
        return out + "0\r\n\r\n";
    }

    const Answer m_answer;
    QThread m_thread;
    QObject m_home; // lives on m_thread
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_lock;
    int m_connections = 0;
    int m_closed = 0;
    QList<QByteArray> m_requests;
};

HttpRequest plainPost(const QUrl &url, QByteArray body = "{}",
                      QList<QPair<QByteArray, QByteArray>> headers = {})
{
    HttpRequest request;
    request.url = url;
    request.body = std::move(body);
    request.headers = std::move(headers);
    return request;
}

// One exchange through post(), its completion awaited in the event loop.
std::optional<HttpExchange> exchange(CurlTransport &transport, const HttpRequest &request)
{
    std::optional<HttpExchange> result;
    int completions = 0;
    transport.post(request, [&](const HttpExchange &ex) {
        result = ex;
        ++completions;
    });
    if (completions != 0) // never from inside post()
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20'000))
        return std::nullopt;
    QTest::qWait(20); // a second completion would show up here
    return completions == 1 ? result : std::nullopt;
}

} // namespace

class TestCurlTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: the first transport of the process is the one that waits for libcurl's load.
    void postedWhileLoading_data();
    void postedWhileLoading();
    void deferredLoad();
    void endedWhileLoading_data();
    void endedWhileLoading();
    void libraryNotLoaded_data();
    void libraryNotLoaded();
    void endedWhileExchangesRun_data();
    void endedWhileExchangesRun();
    void postFromAnotherThreadCompletesOnTransportThread();
    void completionPostsAgain();
    void answers_data();
    void answers();
    void requestOnTheWire_data();
    void requestOnTheWire();
    void eachRequestAsGiven();
    void proxyFromEnvironmentIgnored_data();
    void proxyFromEnvironmentIgnored();
    void headerBreakingItsLineIsRefused_data();
    void headerBreakingItsLineIsRefused();
    void connectionsKeptAlive_data();
    void connectionsKeptAlive();
    void restingConnectionClosedByServer_data();
    void restingConnectionClosedByServer();
    void failureCompletesOnLaterTurn_data();
    void failureCompletesOnLaterTurn();
    void idleServerTimesOut();

private:
    HttpRequest login() const;
    std::unique_ptr<test::GatewayProcess> m_gw;
};

void TestCurlTransport::initTestCase()
{
    m_gw = std::make_unique<test::GatewayProcess>();
    QVERIFY2(m_gw->isRunning(), qPrintable(m_gw->errorString()));
}

HttpRequest TestCurlTransport::login() const
{
    HttpRequest request;
    request.url = m_gw->envelopeUrl();
    request.body = gateway::GatewayClient::envelope(
        "login",
        QJsonObject{{"user_name", "demo"},
                    {"password", gateway::GatewayClient::passwordDigest("kova2026")}},
        false);
    request.headers = {{"Content-Type", "application/json"}};
    return request;
}

void TestCurlTransport::postedWhileLoading_data()
{
    QTest::addColumn<bool>("refusedAtStart");
    // Answered ones may finish in any order; each gets its own answer.
    QTest::newRow("answered") << false;
    // Refused ones complete in the order they were started.
    QTest::newRow("refused at start") << true;
}

void TestCurlTransport::postedWhileLoading()
{
    QFETCH(bool, refusedAtStart);

    HttpFixture server({.echo = true});
    CurlTransport transport({});
    constexpr int count = 5;
    QByteArrayList answers;
    QList<int> order;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        const QByteArray body = "request " + QByteArray::number(i);
        QList<QPair<QByteArray, QByteArray>> headers;
        if (refusedAtStart)
            headers = {{"X-Kova-" + QByteArray::number(i), "broken\r\nline"}};
        transport.post(plainPost(server.url(), body, headers), [&, i](const HttpExchange &ex) {
            order << i;
            answers << ex.body;
            failed = failed || ex.transportError;
        });
    }
    QVERIFY(order.isEmpty()); // never from inside post()
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), count, 20'000);
    QTest::qWait(100); // a second completion would show up here
    QCOMPARE(order.size(), count);
    QCOMPARE(failed, refusedAtStart);
    if (refusedAtStart) {
        QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(server.requests().size(), 0);
        return;
    }
    for (int k = 0; k < count; ++k)
        QCOMPARE(answers[k], "request " + QByteArray::number(order[k]));
    QByteArrayList sent;
    for (const QByteArray &request : server.requests())
        sent << request.mid(request.indexOf("\r\n\r\n") + 4);
    std::sort(sent.begin(), sent.end());
    QCOMPARE(sent,
             (QByteArrayList{"request 0", "request 1", "request 2", "request 3", "request 4"}));
}

// A transport told to wait sends nothing until it is told to load; then what waited goes.
void TestCurlTransport::deferredLoad()
{
    HttpFixture server({.echo = true});
    CurlTransport transport({.deferLoad = true});
    QByteArray answer;
    int completions = 0;
    transport.post(plainPost(server.url(), "waited"), [&](const HttpExchange &ex) {
        ++completions;
        answer = ex.body;
    });
    QTest::qWait(300); // time for a load and an exchange that should not happen
    QCOMPARE(completions, 0);
    QCOMPARE(server.requests().size(), 0);
    transport.load();
    transport.load(); // once is enough; again changes nothing
    QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 20'000);
    QCOMPARE(answer, QByteArray("waited"));
    QTest::qWait(100); // a second completion would show up here
    QCOMPARE(completions, 1);
}

void TestCurlTransport::endedWhileLoading_data()
{
    QTest::addColumn<QByteArray>("library");
    // Loaded by an earlier transport: the news is already on its way to this one.
    QTest::newRow("library loaded before") << QByteArray("libcurl.so.4");
    // The same libcurl under a name not loaded yet: the loader thread is still at work.
    QTest::newRow("library still loading") << QByteArray(KOVA_CURL_FILE);
}

// Ending a transport while libcurl loads drops what it was asked; the loader never
// reaches it afterwards, and another transport on the same library works.
void TestCurlTransport::endedWhileLoading()
{
    QFETCH(QByteArray, library);

    HttpFixture server;
    int completions = 0;
    {
        CurlTransport ended({.library = library});
        for (int i = 0; i < 3; ++i)
            ended.post(plainPost(server.url()), [&](const HttpExchange &) { ++completions; });
    }
    CurlTransport next({.library = library});
    const auto ex = exchange(next, plainPost(server.url()));
    QVERIFY(ex);
    QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
    QCOMPARE(completions, 0);
    QCOMPARE(server.requests().size(), 1);
}

void TestCurlTransport::libraryNotLoaded_data()
{
    QTest::addColumn<QByteArray>("library");
    QTest::addColumn<QString>("because");
    QTest::newRow("no such file") << QByteArray("libkova-no-such-library.so.0")
                                  << QString("libkova-no-such-library.so.0");
    // A library that loads but is no libcurl: a function is missing.
    QTest::newRow("not libcurl") << QByteArray("libz.so.1") << QString("curl_global_init");
}

// Every request waiting for the load, and every later one, fails with the reason, once
// and in order, after post() has returned; nothing is sent.
void TestCurlTransport::libraryNotLoaded()
{
    QFETCH(QByteArray, library);
    QFETCH(QString, because);

    HttpFixture server;
    CurlTransport transport({.library = library});
    QStringList errors;
    QList<int> order;
    const auto post = [&](int i) {
        transport.post(plainPost(server.url()), [&, i](const HttpExchange &ex) {
            order << i;
            errors << (ex.transportError ? ex.errorText : QStringLiteral("no transport error"));
        });
    };
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^libcurl could not be loaded: .*" +
                                                           QRegularExpression::escape(because)));
    for (int i = 0; i < 3; ++i)
        post(i);
    QVERIFY(order.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 20'000);
    post(3);
    QCOMPARE(order.size(), 3); // never from inside post()
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 20'000);
    QTest::qWait(100); // a second completion would show up here
    QCOMPARE(order, (QList<int>{0, 1, 2, 3}));
    for (const QString &error : std::as_const(errors)) {
        QVERIFY2(error.startsWith("libcurl could not be loaded: "), qPrintable(error));
        QVERIFY2(error.contains(because), qPrintable(error));
    }
    QCOMPARE(server.requests().size(), 0);
}

void TestCurlTransport::endedWhileExchangesRun_data()
{
    QTest::addColumn<bool>("endInCompletion");
    QTest::addColumn<bool>("submission");
    QTest::addColumn<int>("expectedCompletions");
    QTest::newRow("ended from the first completion") << true << false << 1;
    QTest::newRow("ended from the first completion, at-most-once exchanges") << true << true << 1;
    QTest::newRow("ended before any answer") << false << false << 0;
}

void TestCurlTransport::endedWhileExchangesRun()
{
    QFETCH(bool, endInCompletion);
    QFETCH(bool, submission);
    QFETCH(int, expectedCompletions);

    auto transport = std::make_unique<CurlTransport>(
        CurlTransport::Options{.extraCaCertificates = m_gw->caCertificates()});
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

    if (expectedCompletions)
        QTRY_VERIFY_WITH_TIMEOUT(completions > 0, 20'000);
    QTest::qWait(500); // a late completion would show up here
    QCOMPARE(completions, expectedCompletions);
    QCOMPARE(answered, expectedCompletions > 0);
}

void TestCurlTransport::postFromAnotherThreadCompletesOnTransportThread()
{
    CurlTransport transport({.extraCaCertificates = m_gw->caCertificates()});
    std::optional<HttpExchange> result;
    QThread *completedOn = nullptr;
    std::unique_ptr<QThread> caller(QThread::create([&] {
        transport.post(login(), [&](const HttpExchange &ex) {
            result = ex;
            completedOn = QThread::currentThread();
        });
    }));
    caller->start();
    QVERIFY(caller->wait(10'000));
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20'000);
    QCOMPARE(completedOn, QThread::currentThread());
    QVERIFY(!result->transportError);
    QCOMPARE(result->httpStatus, 200);
}

void TestCurlTransport::completionPostsAgain()
{
    CurlTransport transport({.extraCaCertificates = m_gw->caCertificates()});
    const HttpRequest request = login();
    int completions = 0;
    int answered = 0;
    bool elsewhere = false;
    std::function<void(const HttpExchange &)> next = [&](const HttpExchange &ex) {
        ++completions;
        answered += !ex.transportError && ex.httpStatus == 200;
        elsewhere = elsewhere || QThread::currentThread() != thread();
        if (completions < 3)
            transport.post(request, next);
    };
    transport.post(request, next);
    QTRY_VERIFY_WITH_TIMEOUT(completions == 3, 20'000);
    QTest::qWait(200);
    QCOMPARE(completions, 3);
    QCOMPARE(answered, 3);
    QVERIFY(!elsewhere);
}

void TestCurlTransport::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("failure");

    const QByteArray json = R"({"returnCode":"00","returnMsg":"OK"})";
    const QByteArray big = QByteArray(R"({"pad":")") + QByteArray(5000, 'x') + "\"}";
    const qint64 cap = 64 * 1024 * 1024;
    QTest::newRow("200 with a body") << 200 << json << false << cap << false;
    QTest::newRow("200 empty") << 200 << QByteArray() << false << cap << true;
    QTest::newRow("204 empty") << 204 << QByteArray() << false << cap << false;
    QTest::newRow("500 with a body") << 500 << json << false << cap << false;
    QTest::newRow("404 empty") << 404 << QByteArray() << false << cap << true;
    QTest::newRow("over the cap, length declared")
        << 200 << big << false << qint64(big.size() - 1) << true;
    QTest::newRow("over the cap, chunked") << 200 << big << true << qint64(big.size() - 1) << true;
    QTest::newRow("at the cap, chunked") << 200 << big << true << qint64(big.size()) << false;
}

void TestCurlTransport::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, chunked);
    QFETCH(qint64, cap);
    QFETCH(bool, failure);

    HttpFixture server({.status = status, .body = body, .chunked = chunked});
    CurlTransport transport({.maxReplyBytes = cap});
    const auto ex = exchange(transport, plainPost(server.url()));
    QVERIFY(ex);
    QCOMPARE(ex->transportError, failure);
    QCOMPARE(ex->errorText.isEmpty(), !failure);
    if (failure) {
        QVERIFY(ex->body.isEmpty());
        return;
    }
    QCOMPARE(ex->httpStatus, status);
    QCOMPARE(ex->body, body);
    QCOMPARE(ex->contentType, QByteArray("application/json"));
    // A reply of announced length comes with room after it, so the JSON reader reads a
    // large one where it stands instead of copying it first.
    if (!chunked && !body.isEmpty())
        QVERIFY2(ex->body.capacity() - ex->body.size() >= 64,
                 qPrintable(QString::number(ex->body.capacity() - ex->body.size())));
}

void TestCurlTransport::requestOnTheWire_data()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("expectedHeaderLines");

    const QByteArray form = "Content-Type: application/x-www-form-urlencoded; charset=utf-8";
    QTest::newRow("type and extra header given")
        << Headers{{"Content-Type", "application/json"}, {"X-Kova-Client", "order"}}
        << QByteArray(R"({"ApiName":"login"})")
        << QByteArrayList{"Content-Type: application/json", "X-Kova-Client: order"};
    QTest::newRow("no type given")
        << Headers{} << QByteArray("ApiName=login") << QByteArrayList{form};
    // Large enough for a client to ask for "100 Continue" first and wait for it.
    QTest::newRow("two megabytes")
        << Headers{{"Content-Type", "application/json"}} << QByteArray(2 * 1024 * 1024, 'a')
        << QByteArrayList{"Content-Type: application/json"};
}

void TestCurlTransport::requestOnTheWire()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QFETCH(Headers, headers);
    QFETCH(QByteArray, body);
    QFETCH(QByteArrayList, expectedHeaderLines);

    HttpFixture server;
    CurlTransport transport({});
    const auto ex = exchange(transport, plainPost(server.url(), body, headers));
    QVERIFY(ex);
    QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
    const QList<QByteArray> requests = server.requests();
    QCOMPARE(requests.size(), 1);
    const qsizetype headEnd = requests[0].indexOf("\r\n\r\n");
    const QByteArrayList head = requests[0].left(headEnd).split('\n');
    QVERIFY(head[0].startsWith("POST /kovagateway/api HTTP/1.1"));
    QCOMPARE(requests[0].mid(headEnd + 4), body);
    QByteArrayList lines;
    for (const QByteArray &line : head)
        lines << line.trimmed();
    for (const QByteArray &expected : expectedHeaderLines)
        QVERIFY2(lines.contains(expected), expected.constData());
    const auto named = [&](const QByteArray &name) {
        return std::count_if(lines.begin(), lines.end(), [&](const QByteArray &line) {
            return line.toLower().startsWith(name.toLower() + ':');
        });
    };
    QCOMPARE(named("Content-Type"), 1);
    QCOMPARE(named("Expect"), 0);
}

// One transport, requests one after the other whose address or headers change (a new
// session, another path): each goes out with its own.
void TestCurlTransport::eachRequestAsGiven()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    HttpFixture server;
    CurlTransport transport({});
    const QUrl other = server.url().resolved(QUrl("other"));
    const QList<HttpRequest> requests{
        plainPost(server.url(), "{}", Headers{{"Authorization", "Bearer one"}}),
        plainPost(server.url(), "{}", Headers{{"Authorization", "Bearer one"}}),
        plainPost(server.url(), "{}", Headers{{"Authorization", "Bearer two"}}),
        plainPost(other, "{}", Headers{{"Authorization", "Bearer two"}}),
        plainPost(server.url()),
    };
    for (const HttpRequest &request : requests) {
        const auto ex = exchange(transport, request);
        QVERIFY(ex);
        QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
    }
    const QList<QByteArray> sent = server.requests();
    QCOMPARE(sent.size(), requests.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QByteArray head = sent[i].left(sent[i].indexOf("\r\n\r\n") + 2);
        QVERIFY(head.startsWith("POST " + requests[i].url.path().toUtf8() + " HTTP/1.1\r\n"));
        const Headers &given = requests[i].headers;
        QCOMPARE(head.count("Authorization:"), given.size());
        if (!given.isEmpty())
            QVERIFY(head.contains("\r\nAuthorization: " + given[0].second + "\r\n"));
    }
}

void TestCurlTransport::proxyFromEnvironmentIgnored_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::newRow("http_proxy") << QByteArray("http_proxy");
    QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY");
}

// Requests go straight to the gateway whatever proxy the environment names.
void TestCurlTransport::proxyFromEnvironmentIgnored()
{
    QFETCH(QByteArray, variable);

    HttpFixture server;
    HttpFixture proxy;
    const QByteArray proxyUrl = proxy.url().adjusted(QUrl::RemovePath).toEncoded();
    QVERIFY(qputenv(variable.constData(), proxyUrl));
    const auto unset = qScopeGuard([&] { qunsetenv(variable.constData()); });
    CurlTransport transport({});
    const auto ex = exchange(transport, plainPost(server.url()));
    QVERIFY(ex);
    QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(proxy.requests().size(), 0);
}

void TestCurlTransport::headerBreakingItsLineIsRefused_data()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QTest::addColumn<Headers>("headers");
    QTest::newRow("CR LF in a value") << Headers{{"X-Kova-Client", "order\r\nX-Injected: 1"}};
    QTest::newRow("LF in a value") << Headers{{"X-Kova-Client", "order\nX: 1"}};
    QTest::newRow("line break in a name") << Headers{{"X-Kova\r\nX-Injected", "1"}};
    QTest::newRow("colon in a name") << Headers{{"X-Kova: 1", "2"}};
    QTest::newRow("NUL in a value") << Headers{{"X-Kova-Client", QByteArray("or\0der", 6)}};
}

void TestCurlTransport::headerBreakingItsLineIsRefused()
{
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    QFETCH(Headers, headers);

    HttpFixture server;
    CurlTransport transport({});
    const auto ex = exchange(transport, plainPost(server.url(), "{}", headers));
    QVERIFY(ex);
    QVERIFY(ex->transportError);
    QTest::qWait(100);
    QCOMPARE(server.requests().size(), 0);
}

void TestCurlTransport::connectionsKeptAlive_data()
{
    QTest::addColumn<QList<bool>>("atMostOnce"); // one request after the other
    QTest::addColumn<int>("connections");
    QTest::newRow("ordinary requests share one") << QList<bool>{false, false, false} << 1;
    QTest::newRow("at most once: a new one each") << QList<bool>{true, true, true} << 3;
    // The handles are used again: what one request was set up with must not stay for
    // the next.
    QTest::newRow("mixed: at most once alone, the others share")
        << QList<bool>{false, true, false, true, false} << 3;
}

void TestCurlTransport::connectionsKeptAlive()
{
    QFETCH(QList<bool>, atMostOnce);
    QFETCH(int, connections);

    HttpFixture server;
    CurlTransport transport({});
    for (const bool once : atMostOnce) {
        HttpRequest request = plainPost(server.url());
        request.sendAtMostOnce = once;
        const auto ex = exchange(transport, request);
        QVERIFY(ex);
        QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
    }
    const QList<QByteArray> sent = server.requests();
    QCOMPARE(sent.size(), atMostOnce.size());
    QCOMPARE(server.connections(), connections);
    for (qsizetype i = 0; i < sent.size(); ++i)
        QCOMPARE(sent[i].contains("\r\nConnection: close\r\n"), atMostOnce[i]);
}

void TestCurlTransport::restingConnectionClosedByServer_data()
{
    QTest::addColumn<bool>("atMostOnce");
    QTest::newRow("ordinary requests") << false;
    QTest::newRow("at most once") << true;
}

// The server closes each connection after its answer, while the client keeps it for
// the next request: the closed socket must not keep the event loop busy, and the next
// request goes out once, on a new connection (whose socket may have the same number).
void TestCurlTransport::restingConnectionClosedByServer()
{
    QFETCH(bool, atMostOnce);

    HttpFixture server({.closeAfterAnswer = true});
    CurlTransport transport({});
    HttpRequest request = plainPost(server.url());
    request.sendAtMostOnce = atMostOnce;
    for (int i = 1; i <= 3; ++i) {
        const auto ex = exchange(transport, request);
        QVERIFY(ex);
        QVERIFY2(!ex->transportError, qPrintable(ex->errorText));
        QTRY_COMPARE_WITH_TIMEOUT(server.closedByServer(), i, 10'000);
        // The end of the connection is there to be read: once the transport has seen it,
        // a turn of the event loop finds nothing to do, where a notifier left watching
        // the socket would fire on every turn.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents), 10'000);
    }
    QCOMPARE(server.requests().size(), 3);
    QCOMPARE(server.connections(), 3);
}

void TestCurlTransport::failureCompletesOnLaterTurn_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("scheme not allowed") << QUrl("ftp://127.0.0.1:1/kovagateway/api");
    QTest::newRow("nobody listening") << QUrl("http://127.0.0.1:1/kovagateway/api");
}

// Some failures are known while the transfer starts: they still complete once, after
// post() has returned.
void TestCurlTransport::failureCompletesOnLaterTurn()
{
    QFETCH(QUrl, url);

    CurlTransport transport({});
    const auto ex = exchange(transport, plainPost(url));
    QVERIFY(ex);
    QVERIFY(ex->transportError);
    QVERIFY(!ex->errorText.isEmpty());
}

void TestCurlTransport::idleServerTimesOut()
{
    HttpFixture server({.stall = true});
    CurlTransport transport({.idleTimeoutMs = 1000, .totalTimeoutMs = 60'000});
    const auto ex = exchange(transport, plainPost(server.url()));
    QVERIFY(ex);
    QVERIFY(ex->transportError);
    QCOMPARE(server.requests().size(), 1);
}

QTEST_MAIN(TestCurlTransport)
#include "tst_curl_transport.moc"
