/*
 * Starts the Qt app, builds an AppRuntime with default options and runs the event loop until the
 * app quits.
 */
#include "platform/AppRuntime.h"

#include <QGuiApplication>

#ifdef KOVA_REPORT_FIRST_FRAME
#include "FirstFrame.h" // bench/: the start-up benchmark's copy of the app
#endif

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Set before AppRuntime is built, because Options' default dataFolder comes from
    // AppDataLocation, which uses these names.
    QGuiApplication::setOrganizationName(QStringLiteral("Kova"));
    QGuiApplication::setApplicationName(QStringLiteral("KovaOrder"));

    kova::app::AppRuntime runtime({});
    // start() fails when Main.qml yields no root object.
    if (!runtime.start())
        return 1;
#ifdef KOVA_REPORT_FIRST_FRAME
    kova::bench::reportFirstFrame(
        qobject_cast<QQuickWindow *>(runtime.engine().rootObjects().first()));
#endif
    return app.exec();
}
