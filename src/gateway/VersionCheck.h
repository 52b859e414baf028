#pragma once

#include "ApiStatus.h"
#include "platform/HttpTransport.h"

#include <QObject>
#include <QUrl>

namespace kova::platform {
class Alerts;
class BuildInfo;
class Clock;
class UrlOpener;
} // namespace kova::platform

namespace kova::gateway {

class GatewayClient;

// "UAT " + short version + "(build)"; shown by the More menu, sent by the check.
QString versionString(const platform::BuildInfo &build);

// Asks the version service at most once per half hour whether a newer build
// exists, and keeps announcing a known update: a forced one on every run, an
// optional one once per announcing reply.
class VersionCheck : public QObject
{
    Q_OBJECT

public:
    enum UpdateState { NoUpdate = 0, OptionalUpdate = 1, ForcedUpdate = 2 };

    VersionCheck(GatewayClient &client, platform::Clock &clock, platform::Alerts &alerts,
                 platform::UrlOpener &urls, const platform::BuildInfo &build,
                 QObject *parent = nullptr);

    void run();

    // How the service's reply reads as a status (failures stay silent).
    static ApiStatus statusOf(const platform::HttpExchange &exchange);

    UpdateState updateState() const { return m_state; }
    QString updateNote() const { return m_note; }
    QUrl updateUrl() const { return m_url; }

private:
    void handleReply(const platform::HttpExchange &exchange);

    GatewayClient &m_client;
    platform::Clock &m_clock;
    platform::Alerts &m_alerts;
    platform::UrlOpener &m_urls;
    const platform::BuildInfo &m_build;

    double m_lastCheck = 0;
    UpdateState m_state = NoUpdate;
    QString m_note;
    QUrl m_url;
    bool m_alertShown = false;
};

} // namespace kova::gateway
