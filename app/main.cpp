#include "platform/AppRuntime.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Kova"));
    QGuiApplication::setApplicationName(QStringLiteral("KovaOrder"));

    kova::app::AppRuntime runtime({});
    if (!runtime.start())
        return 1;
    return app.exec();
}
