#pragma once

#include "HttpServer.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSslConfiguration>

#include <optional>

namespace kova::gw {

class GatewayService;

// A fault played instead of (or around) a normal answer, for the client's failure paths.
struct Fault
{
    enum class Mode { None, Delay, Stall, Drop, Html, Http500, CloseAfterRead };
    Mode mode = Mode::None;
    int ms = 0;
    QString api;    // empty: every request of the gateway port except /dev
    int times = -1; // requests it still applies to; -1: until switched off

    static std::optional<Mode> modeFromName(const QString &name);
    static QString modeName(Mode mode);
    QJsonObject toJson() const;
};

struct VersionAnswer
{
    QString code = QStringLiteral("00");
    QString note;
    QString url;
};

class GatewayServer : public QObject
{
    Q_OBJECT
public:
    // bodyMemory: bytes of request bodies held at once across both ports.
    GatewayServer(GatewayService *service, const QSslConfiguration &ssl, const HttpLimits &limits,
                  qint64 bodyMemory, QObject *parent = nullptr);

    bool listen(quint16 gatewayPort, quint16 versionPort, QString *error);
    quint16 gatewayPort() const { return m_gateway->port(); }
    quint16 versionPort() const { return m_version->port(); }

    void setFault(const Fault &fault) { m_fault = fault; }
    void setVersionAnswer(const VersionAnswer &answer) { m_versionAnswer = answer; }

private:
    void handleGateway(const HttpRequest &request, HttpExchange exchange);
    void handleVersion(const HttpRequest &request, HttpExchange exchange);
    void handleDev(const HttpRequest &request, HttpExchange exchange);
    void handleEnvelope(const HttpRequest &request, HttpExchange exchange);
    void handleForm(const QString &apiName, const HttpRequest &request, HttpExchange exchange);
    void handlePhoto(const HttpRequest &request, HttpExchange exchange);

    // Counts the request and returns the fault that applies to it, if any.
    std::optional<Fault> arrive(const QString &apiName);
    // True when the fault answered in place of the operation.
    bool playBefore(const std::optional<Fault> &fault, HttpExchange &exchange);
    void answer(HttpExchange exchange, const QJsonObject &reply, const std::optional<Fault> &fault);
    void answer(HttpExchange exchange, const QByteArray &body, const std::optional<Fault> &fault);

    GatewayService *m_service;
    BodyBudget m_budget;
    HttpServer *m_gateway;
    HttpServer *m_version;
    Fault m_fault;
    VersionAnswer m_versionAnswer;
    QHash<QString, int> m_counts;
    int m_total = 0;
};

} // namespace kova::gw
