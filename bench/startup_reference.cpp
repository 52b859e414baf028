// The least a Qt Quick program does to put a window on screen: the Material style, one
// 390×844 ApplicationWindow holding one Label, gone at its first frame. A binary of its
// own, so that none of the app's libraries load with it. It prints "first frame" as the
// frame's swap ends. With --resident-after MS it stays MS longer and prints its memory
// (see ResidentMemory.h) before it goes.
#include "FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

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
    kova::bench::reportFirstFrame(qobject_cast<QQuickWindow *>(engine.rootObjects().first()),
                                  holdMs);
    return app.exec();
}
