/*
 * Sends each gateway operation as a JSON envelope through the injected HTTP transport and hands
 * its completion the status read from the reply. call() writes the envelope from parameters and
 * callWithEnvelope() takes one already written; both go through send(), which asks the submission
 * guard before an order submission, marks it sent and reports its outcome. postForm() and
 * postJson() post elsewhere with the same check on the receiver, but postJson() reads no status
 * and carries no session. The session token is kept in prebuilt headers, and a refusal of a
 * session that was sent emits sessionRefused().
 */
#include "GatewayClient.h"

#include "JsonWriter.h"
#include "ReplyInterpreter.h"
#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcGateway, "kova.gateway")

namespace kova::gateway {

// A non-empty environment variable replaces its build-time host; an unset or empty one leaves the
// build value, and each host is decided on its own.
GatewayConfig GatewayConfig::fromBuildAndEnvironment()
{
    GatewayConfig c{QUrl(QStringLiteral(KOVA_GATEWAY_HOST)),
                    QUrl(QStringLiteral(KOVA_VERSION_HOST))};
    const QByteArray gw = qgetenv("KOVA_GATEWAY_URL");
    const QByteArray vs = qgetenv("KOVA_VERSION_URL");
    if (!gw.isEmpty())
        c.gatewayHost = QUrl(QString::fromUtf8(gw));
    if (!vs.isEmpty())
        c.versionHost = QUrl(QString::fromUtf8(vs));
    return c;
}

GatewayClient::GatewayClient(platform::HttpTransport &transport, platform::Clock &clock,
                             GatewayConfig config, QObject *parent)
    : QObject(parent), m_transport(transport), m_clock(clock), m_config(std::move(config)),
      m_submissionGuard(clock),
      m_gatewayUrl(m_config.gatewayHost.resolved(QUrl(QLatin1String(gatewayPath)))),
      m_gatewayHeaders(headers("application/json"))
{
}

// Without parameters the body stays empty, so "Body" is the empty string. The size hint allows for
// escaping: a 10-character name and a 100-byte body reserve 30 + 200 + 32 = 262 bytes, and the
// writer grows past that if needed.
QByteArray GatewayClient::envelope(const QString &apiName, const std::optional<QJsonObject> &params,
                                   bool compactBody)
{
    QByteArray body;
    if (params)
        body = QJsonDocument(*params).toJson(compactBody ? QJsonDocument::Compact
                                                         : QJsonDocument::Indented);
    // The two members around it are written straight, as QJsonDocument would write them,
    // rather than built as one more tree.
    JsonWriter out(apiName.size() * 3 + body.size() * 2 + 32);
    out.beginObject();
    out.key(QLatin1StringView("ApiName"));
    out.value(QStringView(apiName));
    out.key(QLatin1StringView("Body"));
    out.value(QStringView(QString::fromUtf8(body)));
    out.endObject();
    return out.take();
}

// Fields are joined with '&' in the order given, and an empty list gives an empty body; for
// example ("a b", "x+y") becomes "a%20b=x%2By".
QByteArray GatewayClient::formEncode(const QList<QPair<QString, QString>> &fields)
{
    // Form encoding: everything but unreserved characters is percent-encoded (a space too,
    // so "+" in a value can never be mistaken for one).
    QByteArray out;
    for (const auto &[key, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

// toHex() writes lower-case digits, so the digest is always 32 characters.
QString GatewayClient::passwordDigest(const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Works on a copy, so what is sent is unchanged; a key is masked only if present, so no password
// field is ever added.
QJsonObject maskedForLog(const QJsonObject &params)
{
    QJsonObject out = params;
    for (const char *key : {"password", "newPassword"})
        if (out.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), QStringLiteral("********"));
    // A photo is hundreds of kilobytes of Base64: its length says enough.
    const QString photo = out.value(QLatin1String("postPhoto")).toString();
    if (!photo.isEmpty())
        out.insert(QLatin1String("postPhoto"),
                   QStringLiteral("<%1 Base64 characters>").arg(photo.size()));
    return out;
}

// Returns before any masking or serializing when debug output is off, so a quiet build pays
// nothing for logging.
void GatewayClient::log(const QString &what, const QString &apiName,
                        const std::optional<QJsonObject> &params) const
{
    if (!lcGateway().isDebugEnabled())
        return;
    const QByteArray shown =
        params ? QJsonDocument(maskedForLog(*params)).toJson(QJsonDocument::Compact)
               : QByteArray("none");
    qCDebug(lcGateway).noquote() << what << apiName << "parameters" << QString::fromUtf8(shown);
}

// The exchange is dropped: `done` gets the status and an empty value, and a null `done` is
// skipped.
GatewayClient::Completion statusOnly(Done<> done)
{
    return [done = std::move(done)](const Reply<GatewayClient::Exchange> &reply) {
        if (done)
            done({reply.status, {}});
    };
}

namespace {
// The transport's error text is printed only when the exchange failed at the transport level.
void logReply(const QString &apiName, const platform::HttpExchange &exchange,
              const ApiStatus &status)
{
    if (!lcGateway().isDebugEnabled())
        return;
    qCDebug(lcGateway).noquote() << "reply" << apiName << "http" << exchange.httpStatus
                                 << (exchange.transportError ? exchange.errorText : QString())
                                 << "bytes" << exchange.body.size() << "code" << status.returnCode
                                 << "message" << status.message;
}
} // namespace

// An absent token clears the session; the headers are rebuilt so that later calls use the new one,
// while requests already posted keep the headers they were built with.
void GatewayClient::setSessionToken(const std::optional<QString> &token)
{
    m_sessionToken = token.value_or(QString()).toLatin1();
    m_gatewayHeaders = headers("application/json");
}

// postForm() passes an empty content type, so form posts go out with no Content-Type header of
// their own.
QList<QPair<QByteArray, QByteArray>> GatewayClient::headers(const QByteArray &contentType) const
{
    QList<QPair<QByteArray, QByteArray>> out;
    if (!contentType.isEmpty())
        out.append({"Content-Type", contentType});
    // Never logged: the requests' headers are not written to the console.
    if (!m_sessionToken.isEmpty())
        out.append({"Authorization", "Bearer " + m_sessionToken});
    return out;
}

// Emits the signal only when it returns true, so each refused call that carried a session emits it
// once.
bool GatewayClient::refusesSession(bool carriedSession, const ApiStatus &status)
{
    // A gateway without sessions may use the code for something else: only a refusal
    // of a session that was sent counts.
    if (!carriedSession || status.returnCode != QStringView(codes::sessionRefused))
        return false;
    emit sessionRefused();
    return true;
}

// Only order submissions ask the transport to send at most once.
platform::HttpRequest GatewayClient::gatewayRequest(QByteArray envelope,
                                                    CallOptions::Kind kind) const
{
    platform::HttpRequest request;
    request.url = m_gatewayUrl;
    request.body = std::move(envelope);
    request.headers = m_gatewayHeaders;
    request.sendAtMostOnce = kind == CallOptions::Kind::OrderSubmission;
    return request;
}

// An order submission gets a compact body; other calls get an indented one.
void GatewayClient::call(const QString &apiName, const std::optional<QJsonObject> &params,
                         const QObject *receiver, Completion done, CallOptions options)
{
    log(QStringLiteral("request"), apiName, params);
    const bool submission = options.kind == CallOptions::Kind::OrderSubmission;
    send(apiName, envelope(apiName, params, submission), receiver, std::move(done),
         std::move(options));
}

void GatewayClient::callWithEnvelope(const QString &apiName, QByteArray envelope,
                                     const QObject *receiver, Completion done, CallOptions options)
{
    if (lcGateway().isDebugEnabled())
        qCDebug(lcGateway).noquote()
            << "request" << apiName << "envelope" << QString::fromUtf8(envelope);
    send(apiName, std::move(envelope), receiver, std::move(done), std::move(options));
}

// The guard is checked before anything is posted, and its refusal completes `done` right away,
// inside this call, with no exchange, even when `receiver` is gone.
void GatewayClient::send(const QString &apiName, QByteArray envelope, const QObject *receiver,
                         Completion done, CallOptions options)
{
    // A null receiver means "always complete", while a guard that goes null later means the screen
    // was destroyed; hasReceiver tells the two cases apart.
    QPointer<const QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    const bool submission = options.kind == CallOptions::Kind::OrderSubmission;
    if (submission && !m_submissionGuard.admit()) {
        if (done)
            done({SubmissionGuard::refusal(), std::nullopt});
        return;
    }
    const platform::HttpRequest request = gatewayRequest(std::move(envelope), options.kind);
    // The guard is marked sent before the post, so a second submission made before the reply is
    // already judged against this one.
    if (submission)
        m_submissionGuard.markSent();
    QPointer<GatewayClient> self(this);
    const bool carriedSession = hasSessionToken();
    // `self` is a QPointer: if the client is gone before the reply, the guard and session steps
    // are skipped, but `done` may still run.
    m_transport.post(request, [self, submission, guard, hasReceiver, apiName, carriedSession,
                               done = std::move(done),
                               list = std::move(options.list)](const platform::HttpExchange &ex) {
        // With a list option the reply's list goes to that reader instead of the default reading.
        const ApiStatus status = list ? interpretReply(ex, *list) : interpretReply(ex);
        logReply(apiName, ex, status);
        // The guard learns the outcome even when the screen that asked is gone.
        if (submission && self)
            self->m_submissionGuard.markFinished(status.isSuccess);
        // A refused session stops the completion only when a receiver was given; with no receiver
        // `done` still runs and gets the refusal status.
        const bool refused = self && self->refusesSession(carriedSession, status);
        if (hasReceiver && (!guard || refused))
            return;
        if (done)
            done({status, ex});
    });
}

// The path is resolved against the gateway host rather than the service path; no envelope,
// submission guard or list reader is used.
void GatewayClient::postForm(const QString &path, const QList<QPair<QString, QString>> &fields,
                             const QObject *receiver, Completion done)
{
    platform::HttpRequest request;
    request.url = m_config.gatewayHost.resolved(QUrl(path));
    request.body = formEncode(fields);
    request.headers = headers({});
    if (lcGateway().isDebugEnabled())
        qCDebug(lcGateway).noquote() << "form" << path << QString::fromUtf8(request.body);
    QPointer<const QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    QPointer<GatewayClient> self(this);
    const bool carriedSession = hasSessionToken();
    m_transport.post(request, [self, guard, hasReceiver, path, carriedSession,
                               done = std::move(done)](const platform::HttpExchange &ex) {
        const ApiStatus status = interpretReply(ex);
        logReply(path, ex, status);
        const bool refused = self && self->refusesSession(carriedSession, status);
        if (hasReceiver && (!guard || refused))
            return;
        if (done)
            done({status, ex});
    });
}

// The headers are fixed here, so no session token goes to this URL, and the raw exchange is handed
// back without reading a status.
void GatewayClient::postJson(const QUrl &url, const QJsonObject &body, const QObject *receiver,
                             ExchangeCompletion done)
{
    platform::HttpRequest request;
    request.url = url;
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.headers = {{"Content-Type", "application/json"}};
    QPointer<const QObject> guard(receiver);
    const bool hasReceiver = receiver != nullptr;
    m_transport.post(
        request, [guard, hasReceiver, done = std::move(done)](const platform::HttpExchange &ex) {
            if (hasReceiver && !guard)
                return;
            if (done)
                done(ex);
        });
}

} // namespace kova::gateway
