#include "DesktopPushService.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QJsonObject>

namespace kova::app {

void DesktopPushService::playSystemSound()
{
    QApplication::beep();
}

void DesktopPushService::presented(const QJsonObject &payload)
{
    const QJsonValue alert =
        payload.value(QLatin1String("aps")).toObject().value(QLatin1String("alert"));
    if (!alert.isString() || QGuiApplication::applicationState() == Qt::ApplicationActive)
        return;
    // Without a session bus, asking for one would start a bus of its own.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QGuiApplication::applicationDisplayName() << uint(0) << QString()
           << QCoreApplication::translate("Kova", "收到訊息") << alert.toString() << QStringList()
           << QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}} << int(-1);
    // No answer is awaited: where no notification service runs, nothing shows.
    bus.asyncCall(notify);
}

} // namespace kova::app
