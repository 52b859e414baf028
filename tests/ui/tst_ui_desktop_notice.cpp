// A notice that comes while the app's window is not the active one also goes to the
// desktop's notification service: a private D-Bus session with a stand-in service
// that records what it is asked to show.
#include "BrokerProcess.h"
#include "ChildProcess.h"
#include "RawPublisher.h"
#include "RawSubscriber.h"
#include "TestPlatform.h"
#include "platform/DesktopPushService.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

using namespace kova;
using namespace kova::test;

// org.freedesktop.Notifications, as far as a sender needs it.
class NotificationStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Each Notify call appends one "summary: body" entry, and the test compares the whole list, so
    // a second desktop notification would fail it.
    QStringList shown; // "summary: body"

public slots:
    // The parameters follow the freedesktop Notify call: application name, id to replace, icon,
    // summary, body, actions, hints and timeout. Only summary and body are kept. The returned id
    // is the list's new size, so the first notification gets 1.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int)
    {
        shown << summary + ": " + body;
        return uint(shown.size());
    }
};

class TestUiDesktopNotice : public QObject
{
    Q_OBJECT

private slots:
    void inactiveWindowGetsDesktopNotification();
};

void TestUiDesktopNotice::inactiveWindowGetsDesktopNotification()
{
    QProcess bus;
    kova::test::endWithTest(bus);
    // --nofork keeps the daemon as this child so it can be killed at the end. --print-address=1
    // writes the bus address to standard output, where it is read as the first line below.
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    QVERIFY2(bus.waitForStarted(), "dbus-daemon (Debian package dbus) is missing");
    QTRY_VERIFY(bus.canReadLine());
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // Set before the push service exists, so session-bus connections made later in this process go
    // to the private bus and not the desktop's.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    QDBusConnection standInBus = QDBusConnection::connectToBus(address, "stand-in");
    NotificationStandIn standIn;
    // ExportAllSlots is what lets a D-Bus method call reach Notify.
    QVERIFY(standInBus.registerObject("/org/freedesktop/Notifications", &standIn,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(standInBus.registerService("org.freedesktop.Notifications"));

    GatewayWithBroker push;
    QVERIFY2(push.isRunning(), qPrintable(push.errorString()));
    GatewayProcess &gateway = push.gateway;
    MemorySecureStore store;
    MemorySettings settings;
    app::DesktopPushService service({gateway.pushBrokerUrl(), gateway.caCertificatePath()}, store,
                                    settings);
    QStringList handedOver;
    // The handler records aps.alert of every payload handed to the app. For the sound-only payload
    // below that value is missing and is recorded as an empty string, so both pushes are counted.
    service.setHandlers({{}, [&](const QJsonObject &payload) {
                             handedOver
                                 << payload.value("aps").toObject().value("alert").toString();
                         }});
    QVERIFY(registerPushDevice(gateway, service.deviceToken().toHex().toUpper(), store));
    service.registerForRemoteNotifications();
    QTRY_VERIFY_WITH_TIMEOUT(service.isConnected(), 20'000);

    // No window of the app is active here.
    QVERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);
    QString error;
    const QString topic = platform::MqttPushService::topicFor(service.deviceToken());
    QVERIFY2(
        publishAsGateway(gateway, topic, R"({"aps":{"alert":"訂單 0010000001 已出貨 5"}})", &error),
        qPrintable(error));
    // A push with no alert text: it still reaches the handler but should put nothing on the
    // desktop.
    QVERIFY2(publishAsGateway(gateway, topic, R"({"aps":{"sound":"default"}})", &error),
             qPrintable(error));
    QTRY_COMPARE_WITH_TIMEOUT(handedOver.size(), 2, 20'000);
    // Only the push with an alert appears, with the app's own summary ahead of the alert text.
    QTRY_COMPARE_WITH_TIMEOUT(standIn.shown, QStringList({"收到訊息: 訂單 0010000001 已出貨 5"}),
                              20'000);

    bus.kill();
    bus.waitForFinished();
}

int main(int argc, char *argv[])
{
    // Offscreen platform, so no window of the app is ever active.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestUiDesktopNotice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_desktop_notice.moc"
