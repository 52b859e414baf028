#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace kova::test {

// Runs the built kova-gateway for one test: a fresh temporary data folder, an
// in-memory database with the demo seed, free ports. The constructor waits for
// the gateway's ready line; the destructor kills it.
//
//     GatewayProcess gateway;
//     QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
//     transport.addCaCertificates(gateway.caCertificates());
//     ... post to gateway.gatewayUrl().resolved(QUrl("/kovagateway/api/kovaGWService")) ...
//     gateway.setFault("drop", 0, "ZSD_CREATE_EIP_ORDER2", 1);
//     QCOMPARE(gateway.requestCount("ZSD_CREATE_EIP_ORDER2"), 1);
//
// Demo accounts: demo/kova2026 (E10001, sales org 1100), chen/north2026,
// lin/south2026, huang/kova2026 (see devgateway/README.md).
class GatewayProcess
{
public:
    // extraArguments go to the gateway as given, e.g. {"--version-code", "0023"},
    // {"--seed", "none"}, {"--fault", "delay:500"}, {"--db", path}.
    explicit GatewayProcess(const QStringList &extraArguments = {});
    ~GatewayProcess();
    GatewayProcess(const GatewayProcess &) = delete;
    GatewayProcess &operator=(const GatewayProcess &) = delete;

    bool isRunning() const;
    QString errorString() const { return m_error; }
    qint64 processId() const { return m_process.processId(); }

    QUrl gatewayUrl() const { return m_gatewayUrl; }               // https://127.0.0.1:PORT
    QUrl versionServiceUrl() const { return m_versionServiceUrl; } // https://127.0.0.1:PORT
    QUrl envelopeUrl() const;                                      // the gateway endpoint
    QString caCertificatePath() const { return m_caPath; }
    QList<QSslCertificate> caCertificates() const;
    // The default TLS configuration with the gateway's CA added (checks stay on).
    QSslConfiguration sslConfiguration() const;
    QString dataDir() const { return m_dataDir.path(); } // also holds gateway.log (stderr)
    // Started with {"--push-broker", "0"}: the broker's address and the configuration
    // it is to be started with (see BrokerProcess); empty otherwise.
    QUrl pushBrokerUrl() const { return m_pushUrl; }
    QString pushBrokerConfig() const { return m_pushConfig; }

    // Control endpoint POST /dev/fault. mode: none|delay|stall|drop|html|http500|
    // closeAfterRead; api: only requests of that ApiName (or "pushRegistration",
    // "userPushHistory", or "checkVersion" for the version service, which an empty
    // api leaves alone); times: how many requests it hits, -1 until switched off.
    bool setFault(const QString &mode, int ms = 0, const QString &api = {}, int times = -1);
    bool clearFault() { return setFault(QStringLiteral("none")); }

    // Requests received per ApiName since start or the last reset (GET /dev/stats);
    // "checkVersion" counts version checks, "(none)" envelopes without a name.
    int requestCount(const QString &apiName);
    int totalRequests();
    bool resetStats();

    // Test-side helpers, synchronous (a nested event loop; 30 s limit).
    // An envelope post; the parsed reply, or an empty object on transport failure.
    // Every operation but "login" goes in a session: `session` when given (empty: none),
    // else one of the demo user the "userID" names, else demo's.
    QJsonObject call(const QString &apiName, const QJsonObject &params = {},
                     const std::optional<QString> &session = std::nullopt);
    // A session of a demo user (id or login name), logged in with the demo password once
    // and kept; empty when the login is refused.
    QString sessionFor(const QString &user) const;
    bool deliver(const QString &vbeln, double quantity); // records a delivery
    bool setVersionAnswer(const QString &code, const QString &note = {}, const QString &url = {});
    QJsonArray outbox(); // mails kept by sendMail
    // Every sales order the gateway keeps, oldest first, with the line ids ("orderSeq",
    // "rootSeq") it was placed under (GET /dev/orders).
    QJsonArray placedOrders();
    // POST /dev/push: a notice for a user (id or login name; empty: everybody); its
    // "newsId", empty when refused.
    QString sendPush(const QString &user, const QString &title, const QString &content = {});

    struct Reply
    {
        int status = 0; // 0 when no HTTP answer came
        QByteArray body;
        QString error; // network error text, empty when none
    };
    Reply post(const QUrl &url, const QByteArray &body,
               const QByteArray &contentType = "application/json",
               const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
    Reply get(const QUrl &url);

private:
    QJsonObject devJson(const QByteArray &method, const QString &path,
                        const QJsonObject &body = {});

    QTemporaryDir m_dataDir;
    QProcess m_process;
    QUrl m_gatewayUrl;
    QUrl m_versionServiceUrl;
    QString m_caPath;
    QUrl m_pushUrl;
    QString m_pushConfig;
    QString m_error;
    mutable QHash<QString, QString> m_sessions; // demo user id -> token
};

} // namespace kova::test
