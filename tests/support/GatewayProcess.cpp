/*
 * Runs the kova-gateway binary for one test on free ports with a temporary data folder, and reads
 * its one-line JSON ready report for the URLs and the CA path. Every network helper goes through
 * runRequest(), which blocks in a nested event loop with the gateway's CA added to the default TLS
 * checks. devJson() wraps runRequest() for the /dev control endpoints, and most control methods
 * count as done only when the reply's returnCode is "00". sessionFor() logs demo users in once and
 * keeps their tokens, which call() sends as a Bearer header.
 */
#include "GatewayProcess.h"

#include "ChildProcess.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kova::test {

namespace {
// These bound both the wait for the ready line and each helper request's idle time.
constexpr int startTimeoutMs = 30000;
constexpr int requestTimeoutMs = 30000;
} // namespace

GatewayProcess::GatewayProcess(const QStringList &extraArguments)
{
    if (!m_dataDir.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_dataDir.errorString());
        return;
    }
    QStringList args = {QStringLiteral("--data"),         m_dataDir.path(),
                        QStringLiteral("--port"),         QStringLiteral("0"),
                        QStringLiteral("--version-port"), QStringLiteral("0")};
    // The in-memory database is used unless the caller names a database. The caller's arguments
    // come after the defaults.
    if (!extraArguments.contains(QStringLiteral("--db")))
        args << QStringLiteral("--db") << QStringLiteral(":memory:");
    args << extraArguments;

    // Warnings go to a file: an unread pipe could fill up and block the gateway.
    const QString log = m_dataDir.filePath(QStringLiteral("gateway.log"));
    // Only stderr goes to the log. stdout stays a pipe, and the ready line is read from it.
    m_process.setStandardErrorFile(log);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setReadChannel(QProcess::StandardOutput);
    endWithTest(m_process);
    m_process.start(gatewayBinary(), args);
    if (!m_process.waitForStarted(startTimeoutMs)) {
        m_error =
            QStringLiteral("cannot start %1: %2").arg(gatewayBinary(), m_process.errorString());
        return;
    }
    QDeadlineTimer deadline(startTimeoutMs);
    // The wait ends on a full line, the gateway's exit or the deadline. qMax keeps each timeout at
    // least 1 ms, since -1 would tell waitForReadyRead() to wait without limit.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running &&
           !deadline.hasExpired())
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    // With no ready line, the gateway is killed and its log becomes the error text, so the test
    // output shows why it failed.
    if (!m_process.canReadLine()) {
        m_process.kill();
        m_process.waitForFinished();
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("kova-gateway gave no ready line: %1")
                      .arg(QString::fromLocal8Bit(file.readAll()));
        return;
    }
    // Keys missing from the ready line give empty strings and invalid URLs. Only the gateway URL
    // and the CA path are checked, because the push fields are empty unless a broker was asked
    // for.
    const QJsonObject ready = QJsonDocument::fromJson(m_process.readLine()).object();
    m_gatewayUrl = QUrl(ready.value(QStringLiteral("gateway")).toString());
    m_versionServiceUrl = QUrl(ready.value(QStringLiteral("versionService")).toString());
    m_caPath = ready.value(QStringLiteral("ca")).toString();
    m_pushUrl = QUrl(ready.value(QStringLiteral("push")).toString());
    m_pushConfig = ready.value(QStringLiteral("pushConfig")).toString();
    // The process keeps running here, but isRunning() reports false because it needs an empty
    // error. The destructor still kills it.
    if (!m_gatewayUrl.isValid() || m_caPath.isEmpty())
        m_error = QStringLiteral("unreadable ready line");
}

GatewayProcess::~GatewayProcess()
{
    // The gateway is killed without a SIGTERM first.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool GatewayProcess::isRunning() const
{
    return m_error.isEmpty() && m_process.state() == QProcess::Running;
}

QUrl GatewayProcess::envelopeUrl() const
{
    // The absolute path replaces any path the gateway URL has.
    return m_gatewayUrl.resolved(QUrl(QStringLiteral("/kovagateway/api/kovaGWService")));
}

QList<QSslCertificate> GatewayProcess::caCertificates() const
{
    QFile file(m_caPath);
    // An unreadable CA file gives an empty list, and TLS verification against the gateway then
    // fails.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

QSslConfiguration GatewayProcess::sslConfiguration() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(caCertificates());
    return config;
}

namespace {
GatewayProcess::Reply runRequest(const QSslConfiguration &ssl, const QUrl &url,
                                 const QByteArray &method, const QByteArray &body,
                                 const QByteArray &contentType,
                                 const QList<QPair<QByteArray, QByteArray>> &headers = {})
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    // The helper speaks HTTP/1.1 only.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // One connection per helper request: a test's fault must meet the client, not us.
    request.setRawHeader("Connection", "close");
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // This is an idle limit: the request is aborted once no data has moved for 30 s.
    request.setTransferTimeout(requestTimeoutMs);
    QNetworkReply *reply = method == "GET" ? manager.get(request) : manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The caller blocks here while other events keep being processed.
    loop.exec();
    GatewayProcess::Reply result;
    // With no HTTP answer the attribute is invalid, and toInt() gives the 0 that Reply documents.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // An HTTP error status also sets the error text; the body is kept either way.
    if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    // The reply is freed before the manager goes out of scope at the end of the function.
    delete reply;
    return result;
}
} // namespace

GatewayProcess::Reply
GatewayProcess::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                     const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    return runRequest(sslConfiguration(), url, "POST", body, contentType, headers);
}

GatewayProcess::Reply GatewayProcess::get(const QUrl &url)
{
    return runRequest(sslConfiguration(), url, "GET", {}, {});
}

QJsonObject GatewayProcess::devJson(const QByteArray &method, const QString &path,
                                    const QJsonObject &body)
{
    const QUrl url = m_gatewayUrl.resolved(QUrl(path));
    const Reply reply =
        method == "GET" ? get(url) : post(url, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // On a transport failure or a body that is not JSON this is an empty object. The callers'
    // lookups then yield false, 0 or empty values.
    return QJsonDocument::fromJson(reply.body).object();
}

bool GatewayProcess::setFault(const QString &mode, int ms, const QString &api, int times)
{
    QJsonObject body{{QStringLiteral("mode"), mode},
                     {QStringLiteral("ms"), ms},
                     {QStringLiteral("times"), times}};
    if (!api.isEmpty())
        body.insert(QStringLiteral("api"), api);
    return devJson("POST", QStringLiteral("/dev/fault"), body)
               .value(QStringLiteral("returnCode"))
               .toString() == QLatin1String("00");
}

int GatewayProcess::requestCount(const QString &apiName)
{
    // An ApiName that the stats lack counts as 0.
    return devJson("GET", QStringLiteral("/dev/stats"))
        .value(QStringLiteral("apis"))
        .toObject()
        .value(apiName)
        .toInt();
}

int GatewayProcess::totalRequests()
{
    return devJson("GET", QStringLiteral("/dev/stats")).value(QStringLiteral("total")).toInt();
}

bool GatewayProcess::resetStats()
{
    return devJson("POST", QStringLiteral("/dev/stats/reset"))
               .value(QStringLiteral("returnCode"))
               .toString() == QLatin1String("00");
}

namespace {
struct DemoAccount
{
    const char *userId;
    const char *userName;
    const char *password;
};
// The demo accounts that sessionFor() can log in, matched by id or by login name.
constexpr DemoAccount demoAccounts[] = {{"E10001", "demo", "kova2026"},
                                        {"E10002", "chen", "north2026"},
                                        {"E10003", "lin", "south2026"},
                                        {"E10004", "huang", "kova2026"}};
} // namespace

QString GatewayProcess::sessionFor(const QString &user) const
{
    for (const DemoAccount &account : demoAccounts) {
        if (user != QLatin1String(account.userId) && user != QLatin1String(account.userName))
            continue;
        const QString id = QLatin1String(account.userId);
        // A cached empty token, left by a refused login, is not returned, so the next call tries
        // the login again.
        if (!m_sessions.value(id).isEmpty())
            return m_sessions.value(id);
        // The password goes out as the hex MD5 digest of the account's plain password.
        const QJsonObject params{
            {QStringLiteral("user_name"), QLatin1String(account.userName)},
            {QStringLiteral("password"),
             QString::fromLatin1(
                 QCryptographicHash::hash(QByteArray(account.password), QCryptographicHash::Md5)
                     .toHex())}};
        // Body carries the parameters as a JSON string inside the envelope, not as a nested
        // object.
        const QJsonObject envelope{
            {QStringLiteral("ApiName"), QStringLiteral("login")},
            {QStringLiteral("Body"),
             QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))}};
        const QString token =
            QJsonDocument::fromJson(
                post(envelopeUrl(), QJsonDocument(envelope).toJson(QJsonDocument::Compact)).body)
                .object()
                .value(QStringLiteral("sessionToken"))
                .toString();
        // The token is cached even when it is empty.
        m_sessions.insert(id, token);
        return token;
    }
    // An unknown user gets an empty token.
    return {};
}

QJsonObject GatewayProcess::call(const QString &apiName, const QJsonObject &params,
                                 const std::optional<QString> &session)
{
    const QJsonObject envelope{
        {QStringLiteral("ApiName"), apiName},
        {QStringLiteral("Body"), params.isEmpty() ? QString()
                                                  : QString::fromUtf8(QJsonDocument(params).toJson(
                                                        QJsonDocument::Indented))}};
    QString token;
    // A given session is used even when it is empty, and then no header is sent. Login never gets
    // a token. Other operations use the session of the user that "userID" names, falling back to
    // E10001.
    if (session) {
        token = *session;
    } else if (apiName != QLatin1String("login")) {
        token = sessionFor(params.value(QStringLiteral("userID")).toString());
        if (token.isEmpty())
            token = sessionFor(QStringLiteral("E10001"));
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!token.isEmpty())
        headers.append({"Authorization", "Bearer " + token.toLatin1()});
    const Reply reply = post(envelopeUrl(), QJsonDocument(envelope).toJson(QJsonDocument::Compact),
                             "application/json", headers);
    return QJsonDocument::fromJson(reply.body).object();
}

bool GatewayProcess::deliver(const QString &vbeln, double quantity)
{
    // The delivery is recorded only when the gateway answers "00".
    return devJson("POST", QStringLiteral("/dev/deliver"),
                   {{QStringLiteral("vbeln"), vbeln}, {QStringLiteral("qty"), quantity}})
               .value(QStringLiteral("returnCode"))
               .toString() == QLatin1String("00");
}

bool GatewayProcess::setVersionAnswer(const QString &code, const QString &note, const QString &url)
{
    return devJson("POST", QStringLiteral("/dev/version"),
                   {{QStringLiteral("code"), code},
                    {QStringLiteral("note"), note},
                    {QStringLiteral("url"), url}})
               .value(QStringLiteral("returnCode"))
               .toString() == QLatin1String("00");
}

QString GatewayProcess::sendPush(const QString &user, const QString &title, const QString &content)
{
    // The newsId is empty when the push is refused or the request fails.
    return devJson("POST", QStringLiteral("/dev/push"),
                   {{QStringLiteral("userId"), user},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("content"), content}})
        .value(QStringLiteral("newsId"))
        .toString();
}

QJsonArray GatewayProcess::outbox()
{
    // Mails the gateway kept; empty on failure.
    return devJson("GET", QStringLiteral("/dev/outbox")).value(QStringLiteral("mails")).toArray();
}

QJsonArray GatewayProcess::placedOrders()
{
    // Orders the gateway keeps; empty on failure.
    return devJson("GET", QStringLiteral("/dev/orders")).value(QStringLiteral("orders")).toArray();
}

} // namespace kova::test
