/*
 * Receives this device's push notices over MQTT by driving a dynamically loaded libmosquitto
 * client from the Qt event loop. Registration loads or makes the device token, hands it to the
 * token handler and starts connecting. Each attempt first probes the broker's TCP port, then
 * creates or reconnects the client, whose socket is watched by notifiers and a 250 ms tick that
 * both call runLoop. A successful connect subscribes to the token's topic, and only the
 * subscription acknowledgement marks the service connected. Any failure goes through
 * connectionLost, which drops the notifiers and schedules the next attempt with a doubling delay,
 * while messages are copied out of the client's callback and delivered on a later turn as JSON
 * objects.
 */
#include "MqttPushService.h"

#include "SecureStore.h"
#include "SettingsStore.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <mosquitto.h>

#include <dlfcn.h>

#include <type_traits>

namespace kova::platform {

Q_LOGGING_CATEGORY(lcPush, "kova.push")

namespace {
// Raw token length; the stored form is twice this in hex characters, 64.
constexpr int tokenBytes = 32;
// Keep-alive interval in seconds passed to the connect call; the 250 ms tick calls loop often
// enough for the pings to go out.
constexpr int keepAliveSeconds = 30;
// First back-off delay after a loss; with the default ceiling the delays run 250, 500, 1000, 2000,
// 4000, 4000 ms.
constexpr int firstRetryMs = 250;

// The libmosquitto functions the service calls, loaded when push is first connected
// rather than linked: the library and its TLS libraries would otherwise load, and be
// relocated, with every start of the app. Its dependencies stay out of the global
// symbol scope. Never unloaded.
struct MosquittoApi
{
    // Each member has the exact type of the library function it names, so every call through it is
    // checked against mosquitto.h at compile time.
    decltype(&::mosquitto_lib_init) libInit;
    decltype(&::mosquitto_new) newClient;
    decltype(&::mosquitto_destroy) destroy;
    decltype(&::mosquitto_disconnect) disconnect;
    decltype(&::mosquitto_int_option) intOption;
    decltype(&::mosquitto_tls_set) tlsSet;
    decltype(&::mosquitto_tls_opts_set) tlsOptsSet;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet;
    decltype(&::mosquitto_disconnect_callback_set) disconnectCallbackSet;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet;
    decltype(&::mosquitto_subscribe_callback_set) subscribeCallbackSet;
    decltype(&::mosquitto_connect) connect;
    decltype(&::mosquitto_reconnect) reconnect;
    decltype(&::mosquitto_strerror) strerror;
    decltype(&::mosquitto_username_pw_set) usernamePwSet;
    decltype(&::mosquitto_loop) loop;
    decltype(&::mosquitto_socket) socket;
    decltype(&::mosquitto_want_write) wantWrite;
    decltype(&::mosquitto_connack_string) connackString;
    decltype(&::mosquitto_subscribe) subscribe;
};

// Outcome of the single load: ok is true only when every symbol resolved and library init
// succeeded; otherwise error holds the first reason.
struct LoadedMosquitto
{
    MosquittoApi api{};
    bool ok = false;
    QString error;
};

const LoadedMosquitto &loadMosquitto()
{
    // The function-local static runs the lambda once, on the first call, and keeps its outcome,
    // failure included, so a missing library is not tried again in this process.
    static const LoadedMosquitto loaded = [] {
        LoadedMosquitto out;
        // RTLD_NOW resolves every symbol at load time, so a broken library fails here instead of
        // at a later call.
        void *handle = dlopen("libmosquitto.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            out.error = QString::fromLocal8Bit(dlerror());
            return out;
        }
        MosquittoApi &api = out.api;
        bool all = true;
        // Stores one symbol in its pointer member; only the first missing name is recorded in
        // error, later misses just leave their pointers null.
        const auto resolve = [&](auto &function, const char *name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            if (!function && all) {
                all = false;
                out.error = QStringLiteral("%1 is missing").arg(QLatin1String(name));
            }
        };
        resolve(api.libInit, "mosquitto_lib_init");
        resolve(api.newClient, "mosquitto_new");
        resolve(api.destroy, "mosquitto_destroy");
        resolve(api.disconnect, "mosquitto_disconnect");
        resolve(api.intOption, "mosquitto_int_option");
        resolve(api.tlsSet, "mosquitto_tls_set");
        resolve(api.tlsOptsSet, "mosquitto_tls_opts_set");
        resolve(api.connectCallbackSet, "mosquitto_connect_callback_set");
        resolve(api.disconnectCallbackSet, "mosquitto_disconnect_callback_set");
        resolve(api.messageCallbackSet, "mosquitto_message_callback_set");
        resolve(api.subscribeCallbackSet, "mosquitto_subscribe_callback_set");
        resolve(api.connect, "mosquitto_connect");
        resolve(api.reconnect, "mosquitto_reconnect");
        resolve(api.strerror, "mosquitto_strerror");
        resolve(api.usernamePwSet, "mosquitto_username_pw_set");
        resolve(api.loop, "mosquitto_loop");
        resolve(api.socket, "mosquitto_socket");
        resolve(api.wantWrite, "mosquitto_want_write");
        resolve(api.connackString, "mosquitto_connack_string");
        resolve(api.subscribe, "mosquitto_subscribe");
        if (!all)
            return out;
        // Library init runs only after every symbol resolved; its failure still leaves ok false.
        out.ok = api.libInit() == MOSQ_ERR_SUCCESS;
        if (!out.ok)
            out.error = QStringLiteral("libmosquitto could not be set up");
        return out;
    }();
    return loaded;
}

// Only called once a client exists, which needs the library loaded.
const MosquittoApi &mqtt()
{
    return loadMosquitto().api;
}

// A notifier may be the one whose signal is running: it goes when control is back.
void drop(std::unique_ptr<QSocketNotifier> &notifier)
{
    if (!notifier)
        return;
    // Disabling first stops any further activation; release empties the unique_ptr at once, so
    // watchSocket can make new notifiers while the old one waits for deleteLater.
    notifier->setEnabled(false);
    notifier.release()->deleteLater();
}
} // namespace

QString MqttPushService::topicFor(const QByteArray &token)
{
    // Upper-case hex, matching the stored token and the client id; for example bytes 0x0a 0xff
    // give kova/push/0AFF.
    return QStringLiteral("kova/push/") + QString::fromLatin1(token.toHex().toUpper());
}

MqttPushService::MqttPushService(Options options, SecureStore &store, SettingsStore &settings,
                                 QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_store(store), m_settings(settings)
{
    // The tick calls runLoop every 250 ms so pings and handshake steps happen even when the socket
    // shows no activity.
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, &MqttPushService::runLoop);
    m_retry.setSingleShot(true);
    // A retry goes through the whole path again, port probe included.
    connect(&m_retry, &QTimer::timeout, this, &MqttPushService::connectToBroker);
    m_probeTimeout.setSingleShot(true);
    // A probe that neither connects nor fails within its time limit counts as a lost connection
    // and schedules a retry.
    connect(&m_probeTimeout, &QTimer::timeout, this, [this] {
        dropProbe();
        connectionLost(QStringLiteral("no answer"));
    });
}

MqttPushService::~MqttPushService()
{
    // Notifiers are disabled before the client goes, so none reaches runLoop with a destroyed
    // client; the client is disconnected and destroyed only when one was made.
    drop(m_readable);
    drop(m_writable);
    if (m_client) {
        mqtt().disconnect(m_client);
        mqtt().destroy(m_client);
    }
}

bool MqttPushService::allowed() const
{
    // A missing setting counts as allowed; only the exact value off refuses.
    return m_settings.value(permissionKey).value_or(QString()) != QLatin1String("off");
}

void MqttPushService::requestAuthorization(int options, std::function<void(bool granted)> done)
{
    Q_UNUSED(options) // a desktop shows every kind of notice or none
    const bool granted = allowed();
    if (!granted)
        qCInfo(lcPush).noquote() << "notices are refused in the settings (" + permissionKey +
                                        " = off)";
    // done runs on a later event-loop turn, never inside this call, and is skipped when empty.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), granted] { done ? done(granted) : void(); },
        Qt::QueuedConnection);
}

QByteArray MqttPushService::deviceToken()
{
    // After the first call the token comes from memory; the store is not read again.
    if (!m_token.isEmpty())
        return m_token;
    const QString kept = m_store.value(tokenEntry).value_or(QString());
    const QByteArray bytes = QByteArray::fromHex(kept.toLatin1());
    // QByteArray::fromHex skips non-hex characters, so length checks alone can pass a damaged
    // entry; the round-trip comparison, ignoring case, rejects any such string and a new token is
    // made.
    if (kept.size() == 2 * tokenBytes && bytes.size() == tokenBytes &&
        QString::fromLatin1(bytes.toHex()).compare(kept, Qt::CaseInsensitive) == 0) {
        m_token = bytes;
        return m_token;
    }
    // Eight 32-bit words from the system generator make the 32 bytes; the token is saved as
    // upper-case hex before it is returned.
    quint32 words[tokenBytes / 4];
    QRandomGenerator::system()->fillRange(words);
    m_token = QByteArray(reinterpret_cast<const char *>(words), tokenBytes);
    m_store.setValue(tokenEntry, QString::fromLatin1(m_token.toHex().toUpper()));
    return m_token;
}

void MqttPushService::registerForRemoteNotifications()
{
    // Without a broker push stays off; the message is logged only on the first call.
    if (m_options.broker.isEmpty()) {
        if (!m_started)
            qCInfo(lcPush) << "push is off: no push broker is set (KOVA_PUSH_URL)";
        m_started = true;
        return;
    }
    const QByteArray token = deviceToken();
    // The token reaches the handler on every call, on a later turn, even when connecting has
    // already started.
    QMetaObject::invokeMethod(
        this,
        [this, token] {
            if (m_handlers.deviceToken)
                m_handlers.deviceToken(token);
        },
        Qt::QueuedConnection);
    // Connecting starts at most once per instance; when notices are refused at the first call,
    // m_started is already set and later calls only repeat the token delivery.
    if (m_started)
        return;
    m_started = true;
    if (!allowed()) {
        qCInfo(lcPush) << "push is off: notices are refused in the settings";
        return;
    }
    connectToBroker();
}

void MqttPushService::connectToBroker()
{
    // libmosquitto connects blocking. A look first, without holding the event loop,
    // that the broker's port answers keeps an unreachable address from freezing the
    // app at every retry.
    dropProbe();
    m_probe = new QTcpSocket(this);
    connect(m_probe, &QTcpSocket::connected, this, [this] {
        dropProbe();
        connectClient();
    });
    connect(m_probe, &QTcpSocket::errorOccurred, this, [this] {
        // m_probe is a QPointer, so the error text is read before dropProbe clears it.
        const QString why = m_probe ? m_probe->errorString() : QString();
        dropProbe();
        connectionLost(why);
    });
    // The probe has 10 s; after that the constructor's timeout handler treats the silence as a
    // loss.
    m_probeTimeout.start(10'000);
    // Port 8883 is used when the broker URL has none, here and in connectClient.
    m_probe->connectToHost(m_options.broker.host(), quint16(m_options.broker.port(8883)));
}

void MqttPushService::dropProbe()
{
    m_probeTimeout.stop();
    if (!m_probe)
        return;
    // Its signals are cut before abort so the handlers above cannot run again for this probe.
    m_probe->disconnect(this);
    m_probe->abort();
    m_probe->deleteLater();
    m_probe = nullptr;
}

void MqttPushService::connectClient()
{
    // The first successful probe creates and configures the client; later attempts reuse it
    // through reconnect, so options and callbacks are set once.
    if (!m_client) {
        // A load failure returns without scheduling a retry, so push stays off for the rest of the
        // run.
        if (const LoadedMosquitto &loaded = loadMosquitto(); !loaded.ok) {
            qCWarning(lcPush).noquote()
                << "push is off: libmosquitto could not be loaded:" << loaded.error;
            return;
        }
        // The client id is the token in upper-case hex, the same string as the topic suffix.
        const QByteArray id = m_token.toHex().toUpper();
        // A persistent session: what arrives while the device is away waits for it.
        m_client = mqtt().newClient(id.constData(), false, this);
        if (!m_client) {
            qCInfo(lcPush) << "push is off: the MQTT client cannot be made";
            return;
        }
        mqtt().intOption(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        const QByteArray ca = m_options.caFile.toLocal8Bit();
        // Exactly one of the two is passed: the configured CA file, or the system certificate
        // directory when none is set.
        mqtt().tlsSet(m_client, ca.isEmpty() ? nullptr : ca.constData(),
                      ca.isEmpty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
        // 1 asks the library to verify the broker's certificate; the protocol version is TLS 1.2.
        mqtt().tlsOptsSet(m_client, 1, "tlsv1.2", nullptr);
        mqtt().connectCallbackSet(m_client, &MqttPushService::onConnect);
        mqtt().disconnectCallbackSet(m_client, &MqttPushService::onDisconnect);
        mqtt().messageCallbackSet(m_client, &MqttPushService::onMessage);
        // The subscription acknowledgement, not the connect, marks the service connected, since
        // only then is the topic being read.
        mqtt().subscribeCallbackSet(m_client, [](mosquitto *, void *self, int, int, const int *) {
            static_cast<MqttPushService *>(self)->setConnected(true);
        });
        useAccount();
        const QByteArray host = m_options.broker.host().toUtf8();
        const int rc = mqtt().connect(m_client, host.constData(), m_options.broker.port(8883),
                                      keepAliveSeconds);
        // connectionLost returns void; returning its call schedules the retry and skips starting
        // the tick.
        if (rc != MOSQ_ERR_SUCCESS)
            return connectionLost(QString::fromUtf8(mqtt().strerror(rc)));
    } else {
        useAccount();
        const int rc = mqtt().reconnect(m_client);
        if (rc != MOSQ_ERR_SUCCESS)
            return connectionLost(QString::fromUtf8(mqtt().strerror(rc)));
    }
    // The tick starts only after a connect or reconnect call succeeded; the first runLoop then
    // makes the socket notifiers.
    m_tick.start();
    runLoop();
}

void MqttPushService::useAccount()
{
    // Read at every attempt: the account comes with the registration, usually after
    // the first attempt.
    const QByteArray user = m_store.value(pushBrokerUserEntry).value_or(QString()).toUtf8();
    const QByteArray password = m_store.value(pushBrokerPasswordEntry).value_or(QString()).toUtf8();
    // Both values are needed; with either missing the client connects without credentials.
    if (user.isEmpty() || password.isEmpty())
        mqtt().usernamePwSet(m_client, nullptr, nullptr);
    else
        mqtt().usernamePwSet(m_client, user.constData(), password.constData());
}

void MqttPushService::runLoop()
{
    // While a retry waits, stray tick or notifier calls leave the client alone until the next
    // attempt.
    if (!m_client || m_retry.isActive())
        return;
    // A timeout of 0 makes loop return at once after handling what is ready; the static callbacks
    // below may run inside it, on this thread.
    const int rc = mqtt().loop(m_client, 0, 1);
    if (rc != MOSQ_ERR_SUCCESS)
        return connectionLost(QString::fromUtf8(mqtt().strerror(rc)));
    watchSocket();
}

void MqttPushService::watchSocket()
{
    const int socket = mqtt().socket(m_client);
    // The descriptor changes across reconnects and is -1 when unconnected, so new notifiers are
    // made for each new value and the old ones dropped.
    if (socket != m_socket) {
        drop(m_readable);
        drop(m_writable);
        m_socket = socket;
        if (socket >= 0) {
            m_readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
            m_writable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
            connect(m_readable.get(), &QSocketNotifier::activated, this, &MqttPushService::runLoop);
            connect(m_writable.get(), &QSocketNotifier::activated, this, &MqttPushService::runLoop);
        }
    }
    // Write interest is on only while the client has data queued; a writable socket would
    // otherwise activate the notifier on every turn.
    if (m_writable)
        m_writable->setEnabled(mqtt().wantWrite(m_client));
}

void MqttPushService::connectionLost(const QString &why)
{
    drop(m_readable);
    drop(m_writable);
    // Resetting to -1 makes watchSocket build fresh notifiers after the next connection even when
    // the descriptor number is reused.
    m_socket = -1;
    m_tick.stop();
    setConnected(false);
    // Unreachability is logged once per outage; a later setConnected(true) clears the flag.
    if (!m_toldUnreachable)
        qCInfo(lcPush).noquote() << "push broker" << m_options.broker.toString()
                                 << "not reachable (" + why + "); trying again";
    m_toldUnreachable = true;
    // The delay doubles up to maxRetryMs; setConnected(true) resets it to 0, so the next loss
    // starts again at 250 ms.
    m_retryMs = m_retryMs ? qMin(m_retryMs * 2, m_options.maxRetryMs) : firstRetryMs;
    m_retry.start(m_retryMs);
}

void MqttPushService::setConnected(bool connected)
{
    if (connected) {
        m_retryMs = 0;
        // Logged on the first connection and after an outage; a repeated acknowledgement while
        // connected is not logged.
        if (m_toldUnreachable || !m_connected)
            qCInfo(lcPush).noquote() << "listening for notices at" << m_options.broker.toString();
        m_toldUnreachable = false;
    }
    // connectedChanged is emitted only on an actual change.
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged(connected);
}

void MqttPushService::onConnect(mosquitto *client, void *self, int rc)
{
    auto *service = static_cast<MqttPushService *>(self);
    // A refused connect subscribes to nothing.
    if (rc != 0) {
        // Told once: a device not yet registered is refused at every retry.
        if (!service->m_toldRefused)
            qCInfo(lcPush).noquote()
                << "push broker refused the device:" << QString::fromUtf8(mqtt().connackString(rc));
        service->m_toldRefused = true;
        return;
    }
    service->m_toldRefused = false;
    const QByteArray topic = topicFor(service->m_token).toUtf8();
    // Subscribes at QoS 1; no message id is asked for.
    mqtt().subscribe(client, nullptr, topic.constData(), 1);
}

void MqttPushService::onDisconnect(mosquitto *, void *self, int)
{
    // Any disconnect, clean or not, reports the service as not connected.
    static_cast<MqttPushService *>(self)->setConnected(false);
}

void MqttPushService::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *service = static_cast<MqttPushService *>(self);
    // Sizes below zero or above maxPayloadBytes (64 KiB by default) are dropped before any copy; a
    // payload of exactly the limit is kept.
    if (message->payloadlen < 0 || message->payloadlen > service->m_options.maxPayloadBytes) {
        qCInfo(lcPush) << "push notice of" << message->payloadlen << "bytes dropped";
        return;
    }
    // Handed over from the event loop, not from inside the client's own loop.
    const QByteArray payload(static_cast<const char *>(message->payload), message->payloadlen);
    QMetaObject::invokeMethod(
        service, [service, payload] { service->deliver(payload); }, Qt::QueuedConnection);
}

void MqttPushService::deliver(const QByteArray &payload)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &error);
    // Only a JSON object is delivered; invalid text, arrays and scalars are dropped.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCInfo(lcPush) << "push notice dropped: not a JSON object";
        return;
    }
    // Permission is checked again at delivery, so turning notices off takes effect without
    // disconnecting; refused notices are dropped without a log line.
    if (!allowed())
        return;
    // The presented hook sees each notice before the notice handler, both with the same object.
    presented(doc.object());
    if (m_handlers.notice)
        m_handlers.notice(doc.object());
}

} // namespace kova::platform
