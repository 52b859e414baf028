#pragma once

#include "ApiStatus.h"
#include "ReplyInterpreter.h"
#include "SubmissionGuard.h"
#include "platform/HttpTransport.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

namespace kova::platform {
class Clock;
}

namespace kova::gateway {

struct GatewayConfig
{
    QUrl gatewayHost; // scheme and host, e.g. https://127.0.0.1:8443
    QUrl versionHost;

    // Build-time defaults, overridden by KOVA_GATEWAY_URL / KOVA_VERSION_URL.
    static GatewayConfig fromBuildAndEnvironment();
};

inline constexpr char gatewayPath[] = "/kovagateway/api/kovaGWService";

// How a gateway call goes out.
struct CallOptions
{
    enum class Kind {
        Query,
        // Through the submission guard, with a compact body, sent at most once.
        OrderSubmission,
    };
    Kind kind = Kind::Query;
    // That list of the reply goes to its reader instead of `returnJson`.
    std::optional<ReplyListReading> list;
};

// The one HTTP client of the process: every gateway operation, the two form
// endpoints and the version check go through it.
class GatewayClient : public QObject
{
    Q_OBJECT

public:
    // The exchange a status was read from; none when the call never went out.
    using Exchange = std::optional<platform::HttpExchange>;
    using Completion = Done<Exchange>;
    using ExchangeCompletion = std::function<void(const platform::HttpExchange &)>;

    GatewayClient(platform::HttpTransport &transport, platform::Clock &clock, GatewayConfig config,
                  QObject *parent = nullptr);

    const GatewayConfig &config() const { return m_config; }

    // Envelope bytes as posted: {"ApiName": api, "Body": parameters as JSON text}.
    static QByteArray envelope(const QString &apiName, const std::optional<QJsonObject> &params,
                               bool compactBody);
    // application/x-www-form-urlencoded, UTF-8, in the given order.
    static QByteArray formEncode(const QList<QPair<QString, QString>> &fields);
    // Lower-case hex MD5 of the UTF-8 text; the only form in which passwords leave the device.
    static QString passwordDigest(const QString &password);

    // Runs a gateway operation. `done` runs once, on the main thread, unless `receiver`
    // (the calling screen) is gone by then: a completion need not check for it again.
    void call(const QString &apiName, const std::optional<QJsonObject> &params,
              const QObject *receiver, Completion done, CallOptions options = {});
    // Runs a gateway operation whose envelope is already written (an order submission,
    // see SubmissionWriter), like call().
    void callWithEnvelope(const QString &apiName, QByteArray envelope, const QObject *receiver,
                          Completion done, CallOptions options = {});
    // Posts form fields to a path on the gateway host; same reply handling.
    void postForm(const QString &path, const QList<QPair<QString, QString>> &fields,
                  const QObject *receiver, Completion done);
    // Posts a JSON object to any URL and hands back the raw exchange.
    void postJson(const QUrl &url, const QJsonObject &body, const QObject *receiver,
                  ExchangeCompletion done);

    // Every call made as an order submission passes it.
    SubmissionGuard &submissionGuard() { return m_submissionGuard; }

    // The session the gateway handed out at login. Every gateway call and form post
    // carries it as "Authorization: Bearer <token>"; without one no such header goes
    // out (a gateway without sessions).
    void setSessionToken(const std::optional<QString> &token);
    bool hasSessionToken() const { return !m_sessionToken.isEmpty(); }

signals:
    // A call that carried the session was refused for it: the user must log in again.
    // The call still completes, except for a receiver, whose screen goes with the
    // session.
    void sessionRefused();

private:
    platform::HttpRequest gatewayRequest(QByteArray envelope, CallOptions::Kind kind) const;
    QList<QPair<QByteArray, QByteArray>> headers(const QByteArray &contentType) const;
    // Whether the reply refuses the session the request carried; tells the app so.
    bool refusesSession(bool carriedSession, const ApiStatus &status);
    void send(const QString &apiName, QByteArray envelope, const QObject *receiver, Completion done,
              CallOptions options);
    void log(const QString &what, const QString &apiName,
             const std::optional<QJsonObject> &params) const;

    platform::HttpTransport &m_transport;
    platform::Clock &m_clock;
    GatewayConfig m_config;
    SubmissionGuard m_submissionGuard;
    QByteArray m_sessionToken;
    // What every gateway call sends the same: made once (again when the session changes)
    // rather than for each call.
    QUrl m_gatewayUrl;
    QList<QPair<QByteArray, QByteArray>> m_gatewayHeaders;
};

// A completion for call() that hands `done` the status and what `decode` reads out of a
// successful reply (`decode` takes the status and gives the value).
template <typename T, typename Decode>
GatewayClient::Completion decoded(Done<T> done, Decode decode)
{
    return [done = std::move(done), decode = std::move(decode)](const auto &reply) {
        if (!done)
            return;
        Reply<T> out{reply.status, {}};
        if (reply.status.isSuccess)
            out.value = decode(reply.status);
        done(out);
    };
}

// A completion for call() that hands on the status alone.
GatewayClient::Completion statusOnly(Done<> done);

// Parameters as the debug console may show them: password values masked.
QJsonObject maskedForLog(const QJsonObject &params);

} // namespace kova::gateway
