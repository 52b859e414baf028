#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct mosquitto;

namespace kova::platform {
class SecureStore;
}

namespace kova::test {

class GatewayProcess;

// Registers a device token (upper-case hex) with the gateway in demo's session, as
// the app does after login, and keeps the broker account of the reply in `store`
// where the push service reads it. False when the reply has no account.
bool registerPushDevice(const GatewayProcess &gateway, const QByteArray &token,
                        platform::SecureStore &store);

// A bare MQTT client of the gateway's broker, as any program on the machine could
// run: the client id, user and password it is given (none when empty), over TLS with
// the gateway's certificate. Each step blocks for at most 15 s.
class RawSubscriber
{
public:
    RawSubscriber(const GatewayProcess &gateway, const QByteArray &clientId,
                  const QByteArray &user = {}, const QByteArray &password = {});
    ~RawSubscriber();
    RawSubscriber(const RawSubscriber &) = delete;
    RawSubscriber &operator=(const RawSubscriber &) = delete;

    // Whether the broker accepted the connection.
    bool connectToBroker();
    // Whether the broker granted the subscription (false when it refused it, or the
    // connection is gone).
    bool subscribe(const QString &topic);
    // Serves the connection for `ms`; what arrived so far.
    QList<QByteArray> messagesAfter(int ms);

private:
    bool serveUntil(const bool &done);

    const GatewayProcess &m_gateway;
    mosquitto *m_client = nullptr;
    bool m_answered = false;
    int m_connack = -1;
    bool m_subscribed = false;
    int m_granted = -1;
    QList<QByteArray> m_messages;
};

} // namespace kova::test
