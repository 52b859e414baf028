#include "NetworkTransport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

#include <future>

Q_LOGGING_CATEGORY(lcTransport, "kova.transport")

namespace kova::platform {

class NetworkWorker : public QObject
{
public:
    NetworkWorker(const NetworkTransport::Options &options) : m_options(options) {}

    void start(const HttpRequest &request, std::function<void(const HttpExchange &)> finished);
    // True while a completion runs: the reply that finished is still inside its
    // signal and must not be deleted under it.
    bool completing() const { return m_completing > 0; }
    // The transport is gone: no completion runs any more, and the manager goes with
    // the worker on the next turn.
    void abandon()
    {
        m_abandoned = true;
        setParent(nullptr);
        deleteLater();
    }

private:
    QNetworkAccessManager &manager();
    NetworkTransport::Options m_options;
    QNetworkAccessManager *m_manager = nullptr;
    QSslConfiguration m_ssl;
    int m_completing = 0;
    bool m_abandoned = false;
};

QNetworkAccessManager &NetworkWorker::manager()
{
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        m_ssl = QSslConfiguration::defaultConfiguration();
        // Session tickets are kept (below), so a new connection - each submission
        // opens one - can resume TLS instead of a full handshake where the server
        // allows it.
        m_ssl.setSslOption(QSsl::SslOptionDisableSessionPersistence, false);
        if (!m_options.extraCaCertificates.isEmpty())
            m_ssl.addCaCertificates(m_options.extraCaCertificates);
    }
    return *m_manager;
}

namespace {

// Upload source for requests that must reach the server at most once. When a
// connection drops after the request went out but before an answer came (the server
// read it and closed), Qt's HTTP/1.1 stack rewinds the upload and sends the request
// again on a new connection, whatever "Connection: close" says. This device can be
// rewound only while nothing has been taken from it, so that resend fails with
// ContentReSendError and the request stays on the wire once.
class OneShotUpload final : public QIODevice
{
public:
    OneShotUpload(const QByteArray &data, QObject *parent) : QIODevice(parent), m_data(data)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_data.size(); }
    qint64 bytesAvailable() const override { return m_data.size() - m_read; }
    bool atEnd() const override { return m_read >= m_data.size(); }
    bool reset() override { return m_read == 0; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin(max, m_data.size() - m_read);
        memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_data;
    qint64 m_read = 0;
};

bool isNetworkLevelError(QNetworkReply::NetworkError e)
{
    // 1..199: connection, TLS, time-out, proxy. Content and server errors (4xx/5xx
    // statuses) still carry an HTTP answer whose body is read.
    return e != QNetworkReply::NoError && int(e) < 200;
}
} // namespace

void NetworkWorker::start(const HttpRequest &request,
                          std::function<void(const HttpExchange &)> finished)
{
    QNetworkRequest req(request.url);
    for (const auto &[name, value] : request.headers)
        req.setRawHeader(name, value);
    if (!req.hasRawHeader("Content-Type"))
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    req.setTransferTimeout(m_options.idleTimeoutMs);
    manager();
    req.setSslConfiguration(m_ssl);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = nullptr;
    QNetworkAccessManager *once = nullptr;
    if (request.sendAtMostOnce) {
        // A manager of its own: a fresh connection, never a pooled keep-alive socket
        // that may have been closed under us, and one that ends with this exchange.
        // HTTP/2 stays off: its stream resets follow other resend rules.
        once = new QNetworkAccessManager(this);
        req.setRawHeader("Connection", "close");
        req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        req.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        req.setHeader(QNetworkRequest::ContentLengthHeader, request.body.size());
        reply = once->post(req, new OneShotUpload(request.body, once));
    } else {
        reply = manager().post(req, request.body);
    }
    auto *total = new QTimer(reply);
    total->setSingleShot(true);
    QObject::connect(total, &QTimer::timeout, reply, [reply] { reply->abort(); });
    total->start(m_options.totalTimeoutMs);

    const qint64 limit = m_options.maxReplyBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit](qint64 received, qint64) {
                         if (received > limit)
                             reply->abort();
                     });
    QObject::connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, once, finished = std::move(finished), limit] {
            HttpExchange ex;
            ex.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            ex.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            const auto error = reply->error();
            if (reply->isOpen())
                ex.body = reply->readAll();
            ex.transportError =
                isNetworkLevelError(error) || ex.httpStatus == 0 || ex.body.size() > limit;
            if (ex.transportError) {
                ex.errorText =
                    error == QNetworkReply::ContentReSendError
                        ? QStringLiteral(
                              "connection lost after the request was sent; not sent again")
                        : reply->errorString();
                ex.body.clear();
            } else if (const QByteArray ticket = reply->sslConfiguration().sessionTicket();
                       !ticket.isEmpty()) {
                m_ssl.setSessionTicket(ticket);
            }
            if (once)
                once->deleteLater(); // takes the reply and the upload with it
            else
                reply->deleteLater();
            if (m_abandoned)
                return;
            // Straight from the reply's signal: no queued hop, the caller's thread
            // is this one.
            ++m_completing;
            finished(ex);
            --m_completing;
        });
}

NetworkTransport::NetworkTransport(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_worker = new NetworkWorker(m_options);
    m_worker->setParent(this);
}

NetworkTransport::~NetworkTransport()
{
    // Ended from inside a completion, the reply that finished is still in its signal:
    // the manager and its replies may not be deleted under it.
    if (m_worker->completing())
        m_worker->abandon();
    if (m_waitThread.isRunning()) {
        m_waitThread.quit();
        m_waitThread.wait();
    }
}

void NetworkTransport::post(const HttpRequest &request, Completion done)
{
    if (QThread::currentThread() != thread()) {
        // Completions run on the transport's thread; so does its manager.
        QMetaObject::invokeMethod(
            this, [this, request, done = std::move(done)]() mutable { post(request, done); },
            Qt::QueuedConnection);
        return;
    }
    m_worker->start(request, std::move(done));
}

NetworkWorker *NetworkTransport::waitingWorker()
{
    if (!m_waitWorker) {
        m_waitThread.setObjectName(QStringLiteral("kova-http-wait"));
        m_waitWorker = new NetworkWorker(m_options);
        m_waitWorker->moveToThread(&m_waitThread);
        connect(&m_waitThread, &QThread::finished, m_waitWorker, &QObject::deleteLater);
        m_waitThread.start();
    }
    return m_waitWorker;
}

HttpExchange NetworkTransport::postAndWait(const HttpRequest &request)
{
    // The caller's thread is blocked, so the exchange must run on another.
    auto promise = std::make_shared<std::promise<HttpExchange>>();
    std::future<HttpExchange> result = promise->get_future();
    NetworkWorker *worker = waitingWorker();
    QMetaObject::invokeMethod(
        worker,
        [worker, request, promise] {
            worker->start(request, [promise](const HttpExchange &ex) { promise->set_value(ex); });
        },
        Qt::QueuedConnection);
    try {
        return result.get();
    } catch (const std::future_error &) {
        // The waiting thread is gone (shutting down): the exchange never ran.
        HttpExchange ex;
        ex.transportError = true;
        ex.errorText = QStringLiteral("network thread stopped");
        return ex;
    }
}

QList<QSslCertificate> NetworkTransport::caFromEnvironment()
{
    const QString path = QString::fromLocal8Bit(qgetenv("KOVA_CA_FILE"));
    if (path.isEmpty())
        return {};
    QList<QSslCertificate> certs = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certs.isEmpty())
        qCWarning(lcTransport) << "no certificate could be read from" << path;
    return certs;
}

} // namespace kova::platform
