/*
 * Publishes a raw payload to the gateway's push broker with a one-off mosquitto client and waits
 * for the broker's acknowledgement. The broker password comes from the gateway's data folder, and
 * the connection uses TLS with the gateway's CA. The message is sent at QoS 1, and the client
 * loops until the publish callback sets the flag, an error occurs or 15 s pass.
 */
#include "RawPublisher.h"

#include "GatewayProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <mosquitto.h>

namespace kova::test {

bool publishAsGateway(const GatewayProcess &gateway, const QString &topic,
                      const QByteArray &payload, QString *error, bool anonymous)
{
    QFile secret(QDir(gateway.dataDir()).filePath(QStringLiteral("push/publisher.secret")));
    if (!secret.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no broker password: was the gateway started with a broker?");
        return false;
    }
    const QByteArray password = secret.readAll().trimmed();
    mosquitto_lib_init();
    mosquitto *client = mosquitto_new("kova-test-sender", true, nullptr);
    bool published = false;
    // The publish callback gets &published as its user data and sets it once the broker
    // acknowledges the message.
    mosquitto_user_data_set(client, &published);
    mosquitto_publish_callback_set(
        client, [](mosquitto *, void *done, int) { *static_cast<bool *>(done) = true; });
    // An anonymous send still needs the secret file above to be readable.
    if (!anonymous)
        mosquitto_username_pw_set(client, "kova-gateway", password.constData());
    mosquitto_tls_set(client, gateway.caCertificatePath().toLocal8Bit().constData(), nullptr,
                      nullptr, nullptr, nullptr);
    const QUrl url = gateway.pushBrokerUrl();
    int rc = mosquitto_connect(client, url.host().toUtf8().constData(), url.port(), 30);
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_publish(client, nullptr, topic.toUtf8().constData(), int(payload.size()),
                               payload.constData(), 1, false);
    QDeadlineTimer deadline(15000);
    // A failed connect or publish skips the loop, and rc then names the reported error.
    while (rc == MOSQ_ERR_SUCCESS && !published && !deadline.hasExpired())
        rc = mosquitto_loop(client, 100, 1);
    if (!published)
        *error = QStringLiteral("not taken by the broker: %1")
                     .arg(QString::fromUtf8(mosquitto_strerror(rc)));
    mosquitto_disconnect(client);
    mosquitto_destroy(client);
    return published;
}

} // namespace kova::test
