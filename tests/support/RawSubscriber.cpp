/*
 * Registers a push device through the gateway's HTTP API and runs a bare MQTT client against its
 * broker. RawSubscriber passes itself as mosquitto user data, so the connect, subscribe and
 * message callbacks write straight into its flags and message list. Those callbacks run only
 * inside mosquitto_loop, which serveUntil and messagesAfter drive. Callers connect first, then
 * subscribe, then collect messages.
 */
#include "RawSubscriber.h"

#include "GatewayProcess.h"

#include "platform/PushService.h"
#include "platform/SecureStore.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <mosquitto.h>

namespace kova::test {

bool registerPushDevice(const GatewayProcess &gateway, const QByteArray &token,
                        platform::SecureStore &store)
{
    // The token goes into the form body unencoded, and the post uses demo's bearer session.
    const GatewayProcess::Reply reply = gateway.post(
        gateway.gatewayUrl().resolved(
            QUrl(QStringLiteral("/kovagw/kovaapi.asmx/pushRegistration"))),
        "token=" + token + "&userId=demo&os=0", "application/x-www-form-urlencoded",
        {{"Authorization", "Bearer " + gateway.sessionFor(QStringLiteral("demo")).toLatin1()}});
    const QJsonObject o = QJsonDocument::fromJson(reply.body).object();
    const QString user = o.value(QLatin1String("brokerUser")).toString();
    const QString password = o.value(QLatin1String("brokerPassword")).toString();
    // A reply that does not parse, or lacks either field, leaves the store untouched.
    if (user.isEmpty() || password.isEmpty())
        return false;
    store.setValue(platform::pushBrokerUserEntry, user);
    store.setValue(platform::pushBrokerPasswordEntry, password);
    return true;
}

RawSubscriber::RawSubscriber(const GatewayProcess &gateway, const QByteArray &clientId,
                             const QByteArray &user, const QByteArray &password)
    : m_gateway(gateway)
{
    mosquitto_lib_init();
    // Passing `this` makes every callback's user data this object, so it must stay at this address
    // while the client lives.
    m_client = mosquitto_new(clientId.constData(), true, this);
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // An empty user sends no credentials, and an empty password sends the user name alone.
    if (!user.isEmpty())
        mosquitto_username_pw_set(m_client, user.constData(),
                                  password.isEmpty() ? nullptr : password.constData());
    mosquitto_tls_set(m_client, gateway.caCertificatePath().toLocal8Bit().constData(), nullptr,
                      nullptr, nullptr, nullptr);
    mosquitto_connect_callback_set(m_client, [](mosquitto *, void *self, int rc) {
        auto *s = static_cast<RawSubscriber *>(self);
        s->m_connack = rc;
        s->m_answered = true;
    });
    mosquitto_subscribe_callback_set(m_client,
                                     [](mosquitto *, void *self, int, int count, const int *qos) {
                                         auto *s = static_cast<RawSubscriber *>(self);
                                         // Only the first topic's granted QoS is kept. A refusal
                                         // arrives as 128 in MQTT 3.1.1, which falls outside the
                                         // 0..2 range that subscribe accepts.
                                         s->m_granted = count > 0 ? qos[0] : -1;
                                         s->m_subscribed = true;
                                     });
    mosquitto_message_callback_set(
        m_client, [](mosquitto *, void *self, const mosquitto_message *m) {
            static_cast<RawSubscriber *>(self)->m_messages.append(
                QByteArray(static_cast<const char *>(m->payload), m->payloadlen));
        });
}

RawSubscriber::~RawSubscriber()
{
    mosquitto_disconnect(m_client);
    mosquitto_destroy(m_client);
}

bool RawSubscriber::serveUntil(const bool &done)
{
    QDeadlineTimer deadline(15000);
    // Stops at the first loop error, such as a closed connection, instead of waiting out the
    // deadline.
    while (!done && !deadline.hasExpired())
        if (mosquitto_loop(m_client, 100, 1) != MOSQ_ERR_SUCCESS)
            return false;
    return done;
}

bool RawSubscriber::connectToBroker()
{
    const QUrl url = m_gateway.pushBrokerUrl();
    if (mosquitto_connect(m_client, url.host().toUtf8().constData(), url.port(), 30) !=
        MOSQ_ERR_SUCCESS)
        return false;
    // The wait's result is ignored: if no CONNACK arrived, m_connack stays -1 and the check below
    // fails.
    serveUntil(m_answered);
    return m_connack == 0;
}

bool RawSubscriber::subscribe(const QString &topic)
{
    if (mosquitto_subscribe(m_client, nullptr, topic.toUtf8().constData(), 1) != MOSQ_ERR_SUCCESS)
        return false;
    return serveUntil(m_subscribed) && m_granted >= 0 && m_granted <= 2;
}

QList<QByteArray> RawSubscriber::messagesAfter(int ms)
{
    // Keeps serving for the whole period even after messages arrive; a loop error ends it early
    // but still returns what came.
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        if (mosquitto_loop(m_client, 50, 1) != MOSQ_ERR_SUCCESS)
            break;
    return m_messages;
}

} // namespace kova::test
