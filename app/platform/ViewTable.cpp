/*
 * Maps a controller's class to the QML file of its view, found through ViewController::viewFileOf
 * and placed under the module's resource prefix.
 */
#include "ViewTable.h"

#include "platform/Logging.h"
#include "platform/ViewController.h"

namespace kova::app {

QUrl ViewTable::viewFor(const QMetaObject *type)
{
    const QString file = platform::ViewController::viewFileOf(type);
    if (file.isEmpty())
        return {};
    return QUrl(QStringLiteral("qrc:/qt/qml/Kova/") + file);
}

QString ViewTable::urlFor(QObject *controller) const
{
    // A null controller gives an empty address without a log entry.
    if (!controller)
        return {};
    const QUrl url = viewFor(controller->metaObject());
    if (url.isEmpty())
        qCCritical(lcViews, "no view for the screen controller %s",
                   controller->metaObject()->className());
    return url.toString();
}

} // namespace kova::app
