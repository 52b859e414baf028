// The push service against a real Mosquitto broker and kova-gateway: the device token
// made once and kept, notices handed over on the main thread, bad payloads dropped,
// the gateway's notices reaching exactly the devices of their user, a broker that
// restarts under a running device, a gateway whose TLS handshake with the broker is
// cut, and a broker that lets nobody but the device read its notices.
#include "BrokerProcess.h"
#include "RawPublisher.h"
#include "RawSubscriber.h"
#include "TestPlatform.h"
#include "context/PushReceiver.h"
#include "gateway/PushApi.h"
#include "platform/CurlTransport.h"
#include "platform/MqttPushService.h"
#include "root/AppRoutes.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <optional>

#include <sys/socket.h>

using namespace kova;
using namespace kova::test;

namespace {
constexpr int waitMs = 20000; // generous for a loaded machine; nothing is timed

// A device: its own secure store and settings, and what its push service hands over.
struct Device
{
    const GatewayProcess &gateway;
    MemorySecureStore store;
    MemorySettings settings;
    platform::MqttPushService service;
    QList<QByteArray> tokens;
    QList<QJsonObject> notices;
    bool offMainThread = false;

    explicit Device(const GatewayProcess &gw, MemorySecureStore keep = {})
        : gateway(gw), store(std::move(keep)),
          service({gw.pushBrokerUrl(), gw.caCertificatePath()}, store, settings)
    {
        service.setHandlers({[this](const QByteArray &t) { tokens << t; },
                             [this](const QJsonObject &p) {
                                 offMainThread |= QThread::currentThread() != qApp->thread();
                                 notices << p;
                             }});
    }
    bool registerDevice()
    {
        return registerPushDevice(gateway, service.deviceToken().toHex().toUpper(), store);
    }
    QByteArray brokerUser() const { return store.entries.value("pushBrokerUser").toUtf8(); }
    QByteArray brokerPassword() const { return store.entries.value("pushBrokerPassword").toUtf8(); }
    bool start()
    {
        if (!registerDevice())
            return false;
        service.registerForRemoteNotifications();
        return QTest::qWaitFor([&] { return service.isConnected() && !tokens.isEmpty(); }, waitMs);
    }
    QString topic() { return platform::MqttPushService::topicFor(service.deviceToken()); }
    QString alert(int i) const
    {
        return notices.value(i).value("aps").toObject().value("alert").toString();
    }
};

// The app core over fakes, with the real transport to the gateway and a real device.
struct App
{
    App(const GatewayProcess &gateway, const QString &account, const QString &userId)
        : device(gateway)
    {
        platform::CurlTransport::Options net;
        net.extraCaCertificates = gateway.caCertificates();
        transport = std::make_unique<platform::CurlTransport>(net);
        context = std::make_unique<context::AppContext>(
            context::Platform{fakes.navigator, fakes.alerts, fakes.progress, fakes.clock,
                              *transport, fakes.urls, device.store, fakes.settings, fakes.build,
                              fakes.pickers, fakes.resources, nullptr, nullptr, &device.service},
            gateway::GatewayConfig{gateway.gatewayUrl(), gateway.versionServiceUrl()},
            root::makeRoutes);
        context->userInfo().setUserAccount(account);
        context->userInfo().setUserId(userId);
        context->gateway().setSessionToken(gateway.sessionFor(userId));
    }
    ~App() { context.reset(); }
    QStringList alertTexts() const
    {
        QStringList out;
        for (const auto &a : fakes.alerts.shown)
            out << a.title + ": " + a.message;
        return out;
    }

    TestApp fakes; // only its fakes are used; its own context stays idle
    Device device;
    std::unique_ptr<platform::CurlTransport> transport;
    std::unique_ptr<context::AppContext> context;
};
// The gateway's publisher as /dev/stats shows it: connected now, and accepted by the
// broker at least `connections` times since the gateway started.
bool publisherConnected(GatewayProcess &gateway, int connections)
{
    const QJsonObject push =
        QJsonDocument::fromJson(gateway.get(gateway.gatewayUrl().resolved(QUrl("/dev/stats"))).body)
            .object()
            .value("push")
            .toObject();
    return push.value("connected").toBool() && push.value("connections").toInt() >= connections;
}

// Holds the broker's port in its place and resets every connection as soon as the
// client's first bytes (its TLS hello) arrive: a handshake cut half way.
class HandshakeCutter
{
public:
    explicit HandshakeCutter(const QUrl &url)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const linger reset{1, 0};
                    setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                               sizeof reset);
                    socket->abort();
                    socket->deleteLater();
                    ++cuts;
                });
        });
        m_server.listen(QHostAddress::LocalHost, quint16(url.port()));
    }
    bool isListening() const { return m_server.isListening(); }
    QString errorString() const { return m_server.errorString(); }
    void close() { m_server.close(); }

    int cuts = 0;

private:
    QTcpServer m_server;
};
} // namespace

class TestPushService : public QObject
{
    Q_OBJECT

private slots:
    void tokenMadeOnceAndKept();
    void refusedInSettings();
    void payloads_data();
    void payloads();
    void gatewayToApp();
    void brokerRestart();
    void cutHandshake_data();
    void cutHandshake();
    void strangers_data();
    void strangers();
};

void TestPushService::tokenMadeOnceAndKept()
{
    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;

    MemorySecureStore kept;
    QByteArray first;
    {
        Device device(gateway);
        QVERIFY(device.start());
        first = device.tokens.first();
        QCOMPARE(first.size(), 32);
        QCOMPARE(device.store.entries.value("deviceToken"), QString(first.toHex().toUpper()));
        kept = device.store;
        device.service.registerForRemoteNotifications(); // again: the same token
        QTRY_COMPARE_WITH_TIMEOUT(device.tokens.size(), 2, waitMs);
        QCOMPARE(device.tokens.last(), first);
    }
    Device again(gateway, kept); // the next launch, same store
    QVERIFY(again.start());
    QCOMPARE(again.tokens.first(), first);
    Device other(gateway); // another device
    QVERIFY(other.start());
    QVERIFY(other.tokens.first() != first);
    // A damaged entry is replaced, not used.
    MemorySecureStore damaged;
    damaged.entries.insert("deviceToken", "XYZ");
    Device mended(gateway, damaged);
    QVERIFY(mended.start());
    QCOMPARE(mended.tokens.first().size(), 32);
}

void TestPushService::refusedInSettings()
{
    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;
    Device device(gateway);
    device.settings.values.insert("notifications", "off");
    std::optional<bool> granted;
    device.service.requestAuthorization(platform::PushService::AlertOption,
                                        [&](bool g) { granted = g; });
    device.service.registerForRemoteNotifications();
    QTRY_VERIFY(granted.has_value() && !device.tokens.isEmpty());
    QCOMPARE(*granted, false);
    // The device is known by its token, but listens to nothing.
    QString error;
    QVERIFY2(publishAsGateway(gateway, device.topic(), R"({"aps":{"alert":"x"}})", &error),
             qPrintable(error));
    Device listening(gateway);
    QVERIFY(listening.start());
    QVERIFY2(publishAsGateway(gateway, listening.topic(), R"({"aps":{"alert":"y"}})", &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(listening.notices.size(), 1, waitMs);
    QVERIFY(!device.service.isConnected());
    QVERIFY(device.notices.isEmpty());
}

void TestPushService::payloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<bool>("anonymous"); // sent by a program without the gateway's account

    QTest::newRow("notice") << QByteArray(R"({"aps":{"alert":"出貨通知"},"newsId":"15"})") << true
                            << false;
    QTest::newRow("no aps: the app decides") << QByteArray(R"({"newsId":"15"})") << true << false;
    QTest::newRow("not JSON") << QByteArray("aps=alert") << false << false;
    QTest::newRow("JSON array") << QByteArray(R"([{"aps":{"alert":"x"}}])") << false << false;
    QTest::newRow("JSON text") << QByteArray(R"("x")") << false << false;
    QTest::newRow("cut short") << QByteArray(R"({"aps":{"alert":"x")") << false << false;
    QTest::newRow("invalid UTF-8")
        << QByteArray("{\"aps\":{\"alert\":\"\xff\xfe\"}}") << false << false;
    QTest::newRow("not from the gateway")
        << QByteArray(R"({"aps":{"alert":"假通知"}})") << false << true;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("huge") << QByteArray(R"({"aps":{"alert":")") + QByteArray(100'000, 'x') +
                                 QByteArray(R"("}})")
                          << false << false;
}

void TestPushService::payloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, handedOver);
    QFETCH(bool, anonymous);

    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;
    Device device(gateway);
    QVERIFY(device.start());

    QString error;
    // Without the gateway's account the broker takes nobody's notice.
    QCOMPARE(publishAsGateway(gateway, device.topic(), payload, &error, anonymous), !anonymous);
    // A notice after it: once that one is here, the first has been dealt with (the
    // broker keeps the order).
    const QByteArray marker = R"({"aps":{"alert":"marker"}})";
    QVERIFY2(publishAsGateway(gateway, device.topic(), marker, &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(!device.notices.isEmpty() &&
                                 device.notices.last() == QJsonDocument::fromJson(marker).object(),
                             waitMs);
    QCOMPARE(device.notices.size(), handedOver ? 2 : 1);
    if (handedOver)
        QCOMPARE(device.notices.first(), QJsonDocument::fromJson(payload).object());
    QVERIFY(!device.offMainThread);
    QVERIFY(device.service.isConnected());
}

void TestPushService::gatewayToApp()
{
    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;

    App demo(gateway, "demo", "E10001");
    App lin(gateway, "lin", "E10003");
    for (App *app : {&demo, &lin}) {
        app->context->pushReceiver().start();
        const QString token = context::PushReceiver::tokenText(app->device.service.deviceToken());
        // Registered with the gateway: the token is kept as "pushToken".
        QTRY_COMPARE_WITH_TIMEOUT(app->device.store.entries.value("pushToken"), token, waitMs);
        // With the device's own broker account, under its token.
        QCOMPARE(app->device.brokerUser(), token.toUtf8());
        QVERIFY(!app->device.brokerPassword().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(app->device.service.isConnected(), waitMs);
    }

    QVERIFY(!gateway.sendPush("demo", "訂單 0010000013 已出貨 5").isEmpty());
    QVERIFY(!gateway.sendPush("E10003", "給林志豪").isEmpty());
    QVERIFY(!gateway.sendPush("", "年終盤點停止出貨").isEmpty());
    QVERIFY(gateway.sendPush("nobody", "沒有這個人").isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        demo.alertTexts(),
        QStringList({"收到訊息: 訂單 0010000013 已出貨 5", "收到訊息: 年終盤點停止出貨"}), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(lin.alertTexts(),
                              QStringList({"收到訊息: 給林志豪", "收到訊息: 年終盤點停止出貨"}),
                              waitMs);

    // Kept in the user's history, newest first.
    QStringList titles;
    gateway::PushApi(demo.context->gateway(), demo.context->userInfo())
        .userPushHistory({}, demo.context.get(), [&](const auto &reply) {
            const QList<model::UserPushHistory> &page = reply.value;
            for (const auto &n : page)
                titles << n.title;
        });
    QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty(), waitMs);
    QCOMPARE(titles.mid(0, 2), QStringList({"年終盤點停止出貨", "訂單 0010000013 已出貨 5"}));

    // The device changes hands: registered by lin, it gets lin's notices only.
    demo.context->userInfo().setUserAccount(QStringLiteral("lin"));
    demo.context->userInfo().setUserId(QStringLiteral("E10003"));
    demo.context->gateway().setSessionToken(gateway.sessionFor("lin"));
    demo.context->pushReceiver().start();
    QTRY_COMPARE_WITH_TIMEOUT(gateway.requestCount("pushRegistration"), 3, waitMs);
    QVERIFY(!gateway.sendPush("demo", "不再送到這台").isEmpty());
    QVERIFY(!gateway.sendPush("lin", "兩台都收到").isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(lin.alertTexts().size(), 3, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(demo.alertTexts().size(), 3, waitMs);
    QCOMPARE(demo.alertTexts().last(), QString("收到訊息: 兩台都收到"));
}

void TestPushService::brokerRestart()
{
    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;
    App app(gateway, "demo", "E10001");
    app.context->pushReceiver().start();
    QTRY_VERIFY_WITH_TIMEOUT(app.device.service.isConnected(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(app.device.store.entries.contains("pushToken"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(publisherConnected(gateway, 1), waitMs);

    push.broker.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!app.device.service.isConnected(), waitMs);
    // Sent while the broker is away: kept in the history, and pushed once it is back.
    QVERIFY(!gateway.sendPush("demo", "停機時送出").isEmpty());
    QVERIFY2(push.broker.start(), qPrintable(push.broker.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(app.device.service.isConnected(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(publisherConnected(gateway, 2), waitMs);
    QVERIFY(!gateway.sendPush("demo", "重啟後送出").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(app.alertTexts().contains("收到訊息: 重啟後送出"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(app.alertTexts().contains("收到訊息: 停機時送出"), waitMs);
}

void TestPushService::cutHandshake_data()
{
    QTest::addColumn<bool>("brokerFirst"); // the broker had the gateway before the cut
    QTest::newRow("first connection") << false;
    QTest::newRow("reconnection") << true;
}

void TestPushService::cutHandshake()
{
    QFETCH(bool, brokerFirst);
    GatewayProcess gateway({QStringLiteral("--push-broker"), QStringLiteral("0")});
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    std::optional<BrokerProcess> broker;
    if (brokerFirst) {
        broker.emplace(gateway.pushBrokerConfig(), gateway.pushBrokerUrl());
        QVERIFY2(broker->isRunning(), qPrintable(broker->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(publisherConnected(gateway, 1), waitMs);
        broker.reset();
    }

    // Two cuts: the publisher came back for another try after the first.
    {
        HandshakeCutter cutter(gateway.pushBrokerUrl());
        QVERIFY2(cutter.isListening(), qPrintable(cutter.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(cutter.cuts >= 2, waitMs);
        cutter.close();
    }
    broker.emplace(gateway.pushBrokerConfig(), gateway.pushBrokerUrl());
    QVERIFY2(broker->isRunning(), qPrintable(broker->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(publisherConnected(gateway, brokerFirst ? 2 : 1), waitMs);

    App app(gateway, "demo", "E10001");
    app.context->pushReceiver().start();
    QTRY_VERIFY_WITH_TIMEOUT(app.device.service.isConnected(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(app.device.store.entries.contains("pushToken"), waitMs);
    QVERIFY(!gateway.sendPush("demo", "握手中斷後送出").isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(app.alertTexts().contains("收到訊息: 握手中斷後送出"), waitMs);
}

void TestPushService::strangers_data()
{
    // Who tries to read the device's notices, with what; and whether the broker lets
    // it connect at all (then it must refuse the subscription).
    QTest::addColumn<QString>("clientId"); // "device", "other": that device's token
    QTest::addColumn<QString>("account");  // "", "device", "other"
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<bool>("connects");

    QTest::newRow("no credential") << "device"
                                   << "" << false << false;
    QTest::newRow("no credential, another id") << "stranger"
                                               << "" << false << false;
    QTest::newRow("wrong password") << "device"
                                    << "device" << true << false;
    QTest::newRow("another device's credential") << "other"
                                                 << "other" << false << true;
    QTest::newRow("another device's credential, this device's id") << "device"
                                                                   << "other" << false << false;
    QTest::newRow("this device's credential, another id") << "other"
                                                          << "device" << false << false;
}

void TestPushService::strangers()
{
    QFETCH(QString, clientId);
    QFETCH(QString, account);
    QFETCH(bool, wrongPassword);
    QFETCH(bool, connects);

    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;
    Device device(gateway);
    Device other(gateway);
    QVERIFY(device.start());
    QVERIFY(other.start());
    QVERIFY(device.brokerPassword() != other.brokerPassword());

    const auto pick = [&](const QString &who) -> Device * {
        return who == "device" ? &device : who == "other" ? &other : nullptr;
    };
    const Device *idOf = pick(clientId);
    const Device *accountOf = pick(account);
    RawSubscriber stranger(
        gateway,
        idOf ? idOf->store.entries.value("deviceToken").toUtf8() : QByteArray("kova-stranger"),
        accountOf ? accountOf->brokerUser() : QByteArray(),
        accountOf
            ? (wrongPassword ? accountOf->brokerPassword().toUpper() : accountOf->brokerPassword())
            : QByteArray());
    QCOMPARE(stranger.connectToBroker(), connects);
    if (connects) {
        QVERIFY(!stranger.subscribe(device.topic()));
        QVERIFY(!stranger.subscribe(QStringLiteral("kova/push/#")));
        QVERIFY(!stranger.subscribe(QStringLiteral("#")));
    }

    // The device still gets its notice, and the stranger nothing.
    QString error;
    QVERIFY2(publishAsGateway(gateway, device.topic(), R"({"aps":{"alert":"只給這台"}})", &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(device.notices.size(), 1, waitMs);
    QCOMPARE(device.alert(0), QString("只給這台"));
    if (connects)
        QVERIFY(stranger.messagesAfter(500).isEmpty());
    QVERIFY(other.notices.isEmpty());
}

QTEST_GUILESS_MAIN(TestPushService)
#include "tst_push_service.moc"
