#pragma once

#include "Certificates.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

struct mosquitto;

namespace kova::gw {

// The push service of the development setup is a Mosquitto broker on loopback, with
// the gateway's certificate: devices read only their own topic "kova/push/<token>"
// (their client id is the token), and only the gateway, with the password it keeps
// in DATA/push, may send.
struct PushBrokerSetup
{
    QUrl url;       // mqtts://127.0.0.1:PORT
    QString config; // DATA/push/mosquitto.conf, for `mosquitto -c`
    QString password;
};

// Writes the broker's configuration under DATA/push for the given port (0: a free
// one). The broker is started by whoever runs the gateway (./kova run, the tests).
std::optional<PushBrokerSetup> preparePushBroker(const QString &dataDir, const TlsFiles &tls,
                                                 quint16 port, QString *error);

// The gateway's connection to the broker. Until the broker first answers, the event
// loop tries every quarter second; from then on libmosquitto's own thread keeps the
// connection up. Notices sent while the broker is away are sent when it is back.
class PushPublisher
{
public:
    PushPublisher(const PushBrokerSetup &setup, const QString &caFile);
    ~PushPublisher();
    PushPublisher(const PushPublisher &) = delete;
    PushPublisher &operator=(const PushPublisher &) = delete;

    static QString topicFor(const QString &token);
    // Tokens that cannot name a topic of their own are left out.
    static bool isTopicSafe(const QString &token);
    void publish(const QString &token, const QByteArray &payload);

private:
    void tryFirstConnection();
    void connected(bool up);
    void send(const QByteArray &topic, const QByteArray &payload);

    mosquitto *m_client = nullptr;
    QUrl m_url;
    QTimer m_firstConnection;
    // Notices that came while the broker had not taken the connection: libmosquitto
    // sends a message queued before the broker's answer only after a reconnect, so they
    // wait here and go out once the broker answers. Shared with the client's thread.
    std::mutex m_mutex;
    bool m_connected = false;
    std::vector<std::pair<QByteArray, QByteArray>> m_waiting;
};

} // namespace kova::gw
