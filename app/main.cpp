#include "platform/AppRuntime.h"

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Kova"));
    QGuiApplication::setApplicationName(QStringLiteral("KovaOrder"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    kova::app::AppRuntime runtime({});
    if (!runtime.start())
        return 1;
    return app.exec();
}
