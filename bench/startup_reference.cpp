// The least a Qt Quick program does to put a window on screen: the Material style, one
// 390×844 ApplicationWindow holding one Label, gone at its first frame. A binary of its
// own, so that none of the app's libraries load with it. It prints "first frame" as the
// frame's swap ends. With --resident-after MS it stays MS longer and prints its memory
// (see ResidentMemory.h) before it goes.
#include "ResidentMemory.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int holdMs =
        argc > 2 && std::string_view(argv[1]) == "--resident-after" ? std::atoi(argv[2]) : -1;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
import QtQuick.Controls
ApplicationWindow { width: 390; height: 844; visible: true
    Label { anchors.centerIn: parent; text: "科瓦" } })");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [holdMs] {
            std::puts("first frame");
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                qApp,
                [holdMs] {
                    if (holdMs < 0)
                        return QCoreApplication::exit(0);
                    QTimer::singleShot(holdMs, qApp, [] {
                        kova::bench::printResident();
                        QCoreApplication::exit(0);
                    });
                },
                Qt::QueuedConnection);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    return app.exec();
}
