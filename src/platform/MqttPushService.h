#pragma once

#include "PushService.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

struct mosquitto;
struct mosquitto_message;

namespace kova::platform {

class SecureStore;
class SettingsStore;

// The push service of this desktop: an MQTT broker (Mosquitto) over TLS stands in
// for the phone's. The device token is 32 random bytes made once and kept in the
// secure store; the device reads the topic "kova/push/<token in hex>" (with the
// broker account its registration brought, when it has one) under a persistent session, so notices
// sent while it reconnects still arrive. Everything runs on the thread that made it (the main
// thread): the client is driven by the event loop, not by a thread of its own.
class MqttPushService : public QObject, public PushService
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)

public:
    struct Options
    {
        QUrl broker;                     // mqtts://host:port; empty: no push service here
        QString caFile;                  // PEM file the broker's certificate must chain to
        int maxPayloadBytes = 64 * 1024; // larger notices are dropped
        int maxRetryMs = 4000;           // reconnection back-off ceiling
    };

    // Settings key whose value "off" refuses notices, as a phone's settings would.
    static inline const QString permissionKey = QStringLiteral("notifications");
    // Secure-store entry that keeps the device token (hex).
    static inline const QString tokenEntry = QStringLiteral("deviceToken");
    static QString topicFor(const QByteArray &token);

    MqttPushService(Options options, SecureStore &store, SettingsStore &settings,
                    QObject *parent = nullptr);
    ~MqttPushService() override;

    void setHandlers(Handlers handlers) override { m_handlers = std::move(handlers); }
    void requestAuthorization(int options, std::function<void(bool granted)> done) override;
    void registerForRemoteNotifications() override;
    void vibrate() override {}
    void playSystemSound() override {}

    bool isConnected() const { return m_connected; }
    // The device token, made on first use.
    QByteArray deviceToken();

signals:
    void connectedChanged(bool connected);

protected:
    // Hook for the desktop: sees every notice before the app does.
    virtual void presented(const QJsonObject &payload) { Q_UNUSED(payload) }

private:
    bool allowed() const;
    void connectToBroker();
    void connectClient();
    void useAccount();
    void dropProbe();
    void runLoop();
    void watchSocket();
    void connectionLost(const QString &why);
    void setConnected(bool connected);
    void deliver(const QByteArray &payload);

    static void onConnect(mosquitto *, void *self, int rc);
    static void onDisconnect(mosquitto *, void *self, int rc);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    Options m_options;
    SecureStore &m_store;
    SettingsStore &m_settings;
    Handlers m_handlers;
    QByteArray m_token;
    mosquitto *m_client = nullptr;
    int m_socket = -1;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_tick;  // keep-alive pings and the TLS handshake's progress
    QTimer m_retry; // the next connection attempt
    QPointer<QTcpSocket> m_probe;
    QTimer m_probeTimeout;
    int m_retryMs = 0;
    bool m_connected = false;
    bool m_started = false;
    bool m_toldUnreachable = false;
    bool m_toldRefused = false;
};

} // namespace kova::platform
