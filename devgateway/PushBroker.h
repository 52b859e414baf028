#pragma once

#include "Certificates.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

struct mosquitto;

namespace kova::gw {

// The push service of the development setup is a Mosquitto broker on loopback, with
// the gateway's certificate and no anonymous access. Its access list (the dynamic
// security plugin's) has the gateway, with the password it keeps in DATA/push, which
// alone may send; and each registered device, which may read only its own topic
// "kova/push/<token>" under its token as client id and user name.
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

// The gateway's connection to the broker, kept up by a thread of its own that loops
// connect → serve → back-off until the publisher goes. It counts as connected only
// once the broker has accepted it (CONNACK). Notices sent while the broker is away
// are sent when it is back.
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
    // The device's broker password, after asking the broker to admit it (or to keep
    // admitting it: the same token always has the same password). Empty for a token
    // that cannot have a topic, or without a client.
    QString admitDevice(const QString &token);

    // For /dev/stats: whether the broker has the publisher now, and how often it
    // accepted it since start.
    bool isConnected() const;
    int connectionCount() const;

private:
    void run();
    void connected(bool up);
    void enqueue(const QByteArray &topic, const QByteArray &payload);
    void send(const QByteArray &topic, const QByteArray &payload);
    bool stopping() const;
    // Waits the back-off, or less when the publisher goes; false when it goes.
    bool waitBeforeRetry(int ms);

    mosquitto *m_client = nullptr;
    QUrl m_url;
    QByteArray m_password;
    std::thread m_thread;
    // Shared with the publisher's thread: the state below, and notices that came while
    // the broker had not taken the connection. libmosquitto sends a message queued
    // before the broker's answer only after a reconnect, so they wait here and go out
    // once the broker answers.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_connected = false;
    int m_connections = 0;
    int m_retryMs = 0; // the publisher's thread only
    std::vector<std::pair<QByteArray, QByteArray>> m_waiting;
};

} // namespace kova::gw
