/*
 * Prepares a loopback Mosquitto broker for push notices and keeps the gateway connected to it.
 * preparePushBroker creates DATA/push and keeps a random publisher password in publisher.secret.
 * It writes the dynamic security access list only when that password is new or the file is
 * missing, and rewrites mosquitto.conf on every call. PushPublisher owns a libmosquitto client
 * driven by its own thread, which connects, serves the loop and backs off until the destructor
 * sets m_stopping. Notices and device admissions share one path: enqueue holds them in m_waiting
 * until the broker has accepted the connection, and connected(true) then sends them in arrival
 * order under m_mutex.
 */
#include "PushBroker.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QTcpServer>
#include <QtDebug>

#include <algorithm>
#include <chrono>

#include <mosquitto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <pwd.h>
#include <unistd.h>

namespace kova::gw {

namespace {

// The gateway's user name in the broker's access list and the prefix of its client id.
const QByteArray publisherName = "kova-gateway";

// Truncates the file and reports failure on a failed open or a short write; permissions are
// narrowed to owner read/write only after the data is written.
bool writePrivate(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// nullopt when OpenSSL's RAND_bytes reports failure, so no caller uses unfilled bytes.
std::optional<QByteArray> randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return std::nullopt;
    return bytes;
}

// A client of the broker's access list: PBKDF2-HMAC-SHA512 of the password, as the
// dynamic security plugin keeps it.
std::optional<QJsonObject> dynsecClient(const QByteArray &user, const QByteArray &password,
                                        const QString &role)
{
    // A 12-byte random salt and a 64-byte hash, the SHA-512 output size; salt and hash go out
    // Base64, and the entry carries exactly one role.
    constexpr int rounds = 101;
    const auto salt = randomBytes(12);
    if (!salt)
        return std::nullopt;
    QByteArray hash(64, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt->constData()),
                          int(salt->size()), rounds, EVP_sha512(), int(hash.size()),
                          reinterpret_cast<unsigned char *>(hash.data())) != 1)
        return std::nullopt;
    return QJsonObject{
        {QStringLiteral("username"), QString::fromLatin1(user)},
        {QStringLiteral("password"), QString::fromLatin1(hash.toBase64())},
        {QStringLiteral("salt"), QString::fromLatin1(salt->toBase64())},
        {QStringLiteral("iterations"), rounds},
        {QStringLiteral("roles"), QJsonArray{QJsonObject{{QStringLiteral("rolename"), role}}}}};
}

// Every entry built here allows; refusals come only from defaultACLAccess in the initial list.
QJsonObject acl(const char *type, const QString &topic)
{
    return {{QStringLiteral("acltype"), QLatin1String(type)},
            {QStringLiteral("topic"), topic},
            {QStringLiteral("allow"), true}};
}

// admitDevice publishes its createRole and createClient commands on this topic.
const QString controlTopic = QStringLiteral("$CONTROL/dynamic-security/v1");

// The broker's access list at its first start: only the gateway, which may send
// notices and add devices; everything not granted is refused.
std::optional<QByteArray> initialAccessList(const QByteArray &password)
{
    const QString role = QStringLiteral("gateway");
    const auto client = dynsecClient(publisherName, password, role);
    if (!client)
        return std::nullopt;
    // The gateway may publish on every push topic and use the control topics both ways, to send
    // commands and receive the broker's answers; devices get no rights here and are added later by
    // admitDevice.
    const QJsonArray acls{
        acl("publishClientSend", QStringLiteral("kova/push/#")),
        acl("publishClientSend", QStringLiteral("$CONTROL/dynamic-security/#")),
        acl("subscribePattern", QStringLiteral("$CONTROL/dynamic-security/#")),
        acl("publishClientReceive", QStringLiteral("$CONTROL/dynamic-security/#"))};
    // Any client without a matching ACL may not publish, receive or subscribe; unsubscribing stays
    // allowed.
    const QJsonObject list{
        {QStringLiteral("clients"), QJsonArray{*client}},
        {QStringLiteral("roles"), QJsonArray{QJsonObject{{QStringLiteral("rolename"), role},
                                                         {QStringLiteral("acls"), acls}}}},
        {QStringLiteral("defaultACLAccess"),
         QJsonObject{{QStringLiteral("publishClientSend"), false},
                     {QStringLiteral("publishClientReceive"), false},
                     {QStringLiteral("subscribe"), false},
                     {QStringLiteral("unsubscribe"), true}}}};
    return QJsonDocument(list).toJson();
}

// The first fixed directory holding the plugin wins; an empty result makes preparePushBroker fail.
QString dynsecPlugin()
{
    for (const char *dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu",
                            "/usr/lib/mosquitto", "/usr/local/lib"}) {
        const QString path = QLatin1String(dir) + QLatin1String("/mosquitto_dynamic_security.so");
        if (QFile::exists(path))
            return path;
    }
    return {};
}

quint16 freePort()
{
    // Port 0 makes the system pick a free loopback port; the probe stops listening when it goes
    // out of scope, so only the number is kept. Returns 0 when listening fails.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

QByteArray currentUser()
{
    // The effective user's name, written into the config's user line; "root" when the system has
    // no entry for the uid.
    const passwd *entry = getpwuid(geteuid());
    return entry ? QByteArray(entry->pw_name) : QByteArray("root");
}

} // namespace

// Order matters: directory and port first, then the password, which the access list hashes, then
// the configuration, which names the plugin, the list and the port.
std::optional<PushBrokerSetup> preparePushBroker(const QString &dataDir, const TlsFiles &tls,
                                                 quint16 port, QString *error)
{
    const QDir dir(QDir(dataDir).filePath(QStringLiteral("push")));
    // mkpath on push/store also creates push itself; the broker's persistence goes into store.
    if (!QDir().mkpath(dir.filePath(QStringLiteral("store")))) {
        *error = QStringLiteral("cannot create %1").arg(dir.path());
        return std::nullopt;
    }
    // A given port is used as is; 0 asks freePort, and 0 back from it means none was found.
    if (port == 0 && (port = freePort()) == 0) {
        *error = QStringLiteral("no free port for the push broker");
        return std::nullopt;
    }

    // The password outlives a restart of the gateway, so a broker still running keeps
    // accepting it.
    QByteArray password;
    bool newPassword = false;
    QFile secret(dir.filePath(QStringLiteral("publisher.secret")));
    // A missing or empty secret file leaves the password empty, which leads to a new one.
    if (secret.open(QIODevice::ReadOnly))
        password = secret.readAll().trimmed();
    // Closed before writePrivate opens the same path for writing.
    secret.close();
    if (password.isEmpty()) {
        const auto bytes = randomBytes(24);
        // 24 random bytes become 48 hex characters, usable as is in the access list and as the
        // HMAC key in PushPublisher.
        password = bytes ? bytes->toHex() : QByteArray();
        if (password.isEmpty() || !writePrivate(secret.fileName(), password)) {
            *error = QStringLiteral("cannot keep the push broker's password");
            return std::nullopt;
        }
        newPassword = true;
    }
    const QString plugin = dynsecPlugin();
    if (plugin.isEmpty()) {
        *error = QStringLiteral("no mosquitto_dynamic_security.so for the push broker");
        return std::nullopt;
    }
    // The broker keeps its access list up to date in this file itself, with the devices
    // added since; it is written only for a new password.
    const QString accessList = dir.filePath(QStringLiteral("dynsec.json"));
    // A new password must reach the gateway's client entry, so the list is rewritten and the
    // devices it had admitted are dropped; with the old password the broker's own file stays.
    if (newPassword || !QFile::exists(accessList)) {
        const auto list = initialAccessList(password);
        if (!list || !writePrivate(accessList, *list)) {
            *error = QStringLiteral("cannot write the push broker's access list");
            return std::nullopt;
        }
    }

    const auto path = [&](const QString &name) { return dir.filePath(name).toUtf8(); };
    const QByteArray config =
        "# Written by kova-gateway at each start: the push service of the development setup.\n"
        "per_listener_settings false\n"
        "user " +
        currentUser() +
        "\n"
        "persistence true\n"
        "persistence_location " +
        path(QStringLiteral("store")) +
        "/\n"
        "log_dest stderr\n"
        "log_type error\nlog_type warning\nlog_type notice\n"
        "max_packet_size 131072\n"
        "max_queued_messages 200\n"
        "allow_anonymous false\n"
        "plugin " +
        plugin.toUtf8() +
        "\n"
        "plugin_opt_config_file " +
        accessList.toUtf8() +
        "\n"
        "listener " +
        QByteArray::number(port) +
        " 127.0.0.1\n"
        "cafile " +
        tls.caCertificate.toUtf8() +
        "\n"
        "certfile " +
        tls.serverCertificate.toUtf8() +
        "\n"
        "keyfile " +
        tls.serverKey.toUtf8() +
        "\n"
        "tls_version tlsv1.2\n";
    if (!writePrivate(dir.filePath(QStringLiteral("mosquitto.conf")), config)) {
        *error =
            QStringLiteral("cannot write the push broker's configuration into %1").arg(dir.path());
        return std::nullopt;
    }
    // The URL carries the chosen port, so a port picked by freePort reaches the publisher.
    return PushBrokerSetup{QUrl(QStringLiteral("mqtts://127.0.0.1:%1").arg(port)),
                           dir.filePath(QStringLiteral("mosquitto.conf")),
                           QString::fromLatin1(password)};
}

namespace {
constexpr int keepAliveSeconds = 30; // also bounds a handshake that never finishes
constexpr int firstRetryMs = 250;    // the broker is usually started just after the gateway
// The back-off doubles from firstRetryMs up to this cap: 250, 500, 1000, 2000, 4000, 4000 ms.
constexpr int maxRetryMs = 4000;
constexpr int loopWaitMs = 250; // how soon the thread sees that the publisher goes
} // namespace

// The client's userdata is this object, which the static callbacks cast back to reach connected().
PushPublisher::PushPublisher(const PushBrokerSetup &setup, const QString &caFile)
    : m_url(setup.url), m_password(setup.password.toUtf8())
{
    mosquitto_lib_init();
    // A client id nobody can guess: another client with the same id would take the
    // gateway's place at the broker.
    const auto suffix = randomBytes(8);
    // Without random bytes no client is made and the publisher stays inert: no thread starts,
    // publish and admitDevice return early, and the destructor does nothing.
    if (suffix)
        m_client = mosquitto_new((publisherName + '-' + suffix->toHex()).constData(), true, this);
    if (!m_client) {
        qInfo("push: no MQTT client; notices are only kept in the history");
        return;
    }
    // publish() comes from the event loop while the thread waits in mosquitto_loop.
    mosquitto_threaded_set(m_client, true);
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_username_pw_set(m_client, publisherName.constData(),
                              setup.password.toUtf8().constData());
    // Only a CA file is given: the gateway checks the broker's certificate, presents none of its
    // own, and logs in by user name and password.
    mosquitto_tls_set(m_client, caFile.toLocal8Bit().constData(), nullptr, nullptr, nullptr,
                      nullptr);
    mosquitto_tls_opts_set(m_client, 1, "tlsv1.2", nullptr);
    // Both callbacks run on the publisher's thread inside mosquitto_loop; only rc 0, an accepted
    // CONNACK, counts as connected and flushes the waiting notices.
    mosquitto_connect_callback_set(m_client, [](mosquitto *, void *self, int rc) {
        if (rc != 0)
            qInfo("push: the broker refused the gateway: %s", mosquitto_connack_string(rc));
        static_cast<PushPublisher *>(self)->connected(rc == 0);
    });
    mosquitto_disconnect_callback_set(m_client, [](mosquitto *, void *self, int) {
        static_cast<PushPublisher *>(self)->connected(false);
    });
    // Started last, once the client is fully set up, because run() uses it at once.
    m_thread = std::thread([this] { run(); });
}

// The stop flag is set under the lock so the predicate in waitBeforeRetry sees it, then the notify
// cuts a back-off short; the client is destroyed only after join, when no thread uses it.
PushPublisher::~PushPublisher()
{
    if (!m_client)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
    mosquitto_destroy(m_client);
}

bool PushPublisher::stopping() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

bool PushPublisher::waitBeforeRetry(int ms)
{
    std::unique_lock lock(m_mutex);
    // wait_for with a predicate returns true as soon as m_stopping is set, so this returns false
    // then, and true after a full wait.
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void PushPublisher::run()
{
    const QByteArray host = m_url.host().toUtf8();
    // 8883 when the URL names no port.
    const int port = m_url.port(8883);
    // Logs an unreachable broker once per outage instead of on every retry.
    bool toldUnreachable = false;
    while (!stopping()) {
        // Returns once TCP is up; the TLS handshake and the broker's answer come in the
        // loop, and any of them may fail there.
        int rc = mosquitto_connect(m_client, host.constData(), port, keepAliveSeconds);
        if (rc == MOSQ_ERR_SUCCESS) {
            while (!stopping() &&
                   (rc = mosquitto_loop(m_client, loopWaitMs, 1)) == MOSQ_ERR_SUCCESS)
                ;
            // On shutdown one more loop pass after mosquitto_disconnect gives the DISCONNECT
            // packet a chance to go out.
            if (stopping()) {
                mosquitto_disconnect(m_client);
                mosquitto_loop(m_client, loopWaitMs, 1);
                break;
            }
            qInfo("push: the connection to the broker ended: %s", mosquitto_strerror(rc));
            // A connection that ended re-arms the unreachable message for the next outage.
            toldUnreachable = false;
        } else if (!toldUnreachable) {
            qInfo("push: the broker at %s is not reachable (%s); trying again", host.constData(),
                  mosquitto_strerror(rc));
            toldUnreachable = true;
        }
        // Also reached when TCP came up but TLS or the broker's answer failed, so queued notices
        // keep waiting.
        connected(false);
        // connected(true) resets m_retryMs to 0, so after an accepted connection the back-off
        // restarts at 250 ms, while a broker that keeps refusing pushes it up to 4000 ms.
        m_retryMs = m_retryMs ? std::min(2 * m_retryMs, maxRetryMs) : firstRetryMs;
        if (!waitBeforeRetry(m_retryMs))
            break;
    }
    // Leaves the state disconnected once the thread ends, so later enqueue calls queue instead of
    // publishing.
    connected(false);
}

bool PushPublisher::isConnected() const
{
    const std::lock_guard lock(m_mutex);
    return m_connected;
}

int PushPublisher::connectionCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_connections;
}

QString PushPublisher::topicFor(const QString &token)
{
    return QStringLiteral("kova/push/") + token;
}

bool PushPublisher::isTopicSafe(const QString &token)
{
    // 1 to 256 ASCII letters, digits, '-', '_' or '.'; slashes and the wildcards '+' and '#' are
    // excluded, so the topic is exactly one level below kova/push and cannot match another
    // device's topic.
    if (token.isEmpty() || token.size() > 256)
        return false;
    return std::all_of(token.begin(), token.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') ||
                                     c == QLatin1Char('_') || c == QLatin1Char('.'));
    });
}

void PushPublisher::publish(const QString &token, const QByteArray &payload)
{
    // Notices for rejected tokens are dropped without a log line.
    if (!m_client || !isTopicSafe(token))
        return;
    enqueue(topicFor(token).toUtf8(), payload);
}

void PushPublisher::enqueue(const QByteArray &topic, const QByteArray &payload)
{
    {
        const std::lock_guard lock(m_mutex);
        // The check and the queueing share a lock with connected(), so a notice either lands in
        // m_waiting before the flush or is sent after it.
        if (!m_connected) {
            // Without a broker for long, the oldest go: every notice is in the history too.
            constexpr size_t maxWaiting = 10000;
            if (m_waiting.size() >= maxWaiting)
                m_waiting.erase(m_waiting.begin());
            m_waiting.emplace_back(topic, payload);
            return;
        }
    }
    // Sent outside the lock; send handles a connection lost meanwhile.
    send(topic, payload);
}

// The hex HMAC-SHA256 of the token, keyed with the gateway's password, is 64 characters and stays
// the same for a token as long as publisher.secret does.
QString PushPublisher::admitDevice(const QString &token)
{
    if (!m_client || !isTopicSafe(token))
        return {};
    // Derived from the gateway's own secret: registering again changes nothing at the
    // broker, and does not cut the device's connection.
    const QByteArray password =
        QMessageAuthenticationCode::hash(token.toUtf8(), m_password, QCryptographicHash::Sha256)
            .toHex();
    // The device's own role allows subscribing to its literal topic and receiving on it, nothing
    // else.
    const QString role = QStringLiteral("device-") + token;
    const QString topic = topicFor(token);
    // Either fails harmlessly when the device is known already.
    const QJsonArray commands{
        QJsonObject{{QStringLiteral("command"), QStringLiteral("createRole")},
                    {QStringLiteral("rolename"), role},
                    {QStringLiteral("acls"), QJsonArray{acl("subscribeLiteral", topic),
                                                        acl("publishClientReceive", topic)}}},
        QJsonObject{{QStringLiteral("command"), QStringLiteral("createClient")},
                    {QStringLiteral("username"), token},
                    {QStringLiteral("password"), QString::fromLatin1(password)},
                    {QStringLiteral("clientid"), token},
                    {QStringLiteral("roles"),
                     QJsonArray{QJsonObject{{QStringLiteral("rolename"), role}}}}}};
    const QByteArray request = QJsonDocument(QJsonObject{{QStringLiteral("commands"), commands}})
                                   .toJson(QJsonDocument::Compact);
    // Goes through enqueue like a notice, so an admission made while the broker is away is sent
    // once it accepts the gateway; the password is returned either way.
    enqueue(controlTopic.toUtf8(), request);
    return QString::fromLatin1(password);
}

void PushPublisher::send(const QByteArray &topic, const QByteArray &payload)
{
    // QoS 1, not retained.
    const int rc = mosquitto_publish(m_client, nullptr, topic.constData(), int(payload.size()),
                                     payload.constData(), 1, false);
    // Lost the connection meanwhile: libmosquitto sends it again after reconnecting.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN)
        qInfo("push: not sent to %s: %s", topic.constData(), mosquitto_strerror(rc));
}

// Called from the connect and disconnect callbacks and from run(); m_connections counts only the
// changes from down to up.
void PushPublisher::connected(bool up)
{
    const std::lock_guard lock(m_mutex);
    if (m_connected && !up)
        qInfo("push: lost the broker; reconnecting");
    if (!m_connected && up) {
        qInfo("push: connected to the broker");
        ++m_connections;
        m_retryMs = 0;
    }
    m_connected = up;
    if (!up)
        return;
    // In the order they came and before any later notice, which waits for the lock.
    for (const auto &[topic, payload] : m_waiting)
        send(topic, payload);
    // Cleared only after the whole flush; send logs failures but does not queue them again.
    m_waiting.clear();
}

} // namespace kova::gw
