#include "DesktopPushService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLibrary>

#include <cstdint>

namespace kova::app {

namespace {
// libxcb's bell, looked up when a notice first rings: nothing else here needs the library
// linked, and Qt's own bell would bring in all of Qt Widgets at start-up.
struct XcbCookie
{
    unsigned int sequence;
};
using XcbBell = XcbCookie (*)(xcb_connection_t *, std::int8_t percent);
using XcbFlush = int (*)(xcb_connection_t *);
} // namespace

void DesktopPushService::playSystemSound()
{
    // The X server's bell at its own volume, as Qt rings it; on other displays (Wayland)
    // there is none to ring.
    const auto *x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const auto bell =
        reinterpret_cast<XcbBell>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_bell"));
    static const auto flush =
        reinterpret_cast<XcbFlush>(QLibrary::resolve(QStringLiteral("xcb"), 1, "xcb_flush"));
    if (!bell || !flush)
        return;
    bell(connection, 0);
    flush(connection);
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
