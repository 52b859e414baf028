// The login screen's look alone: the minimal program of startup_reference holding a
// static copy of the login screen (the same Material controls, texts, sizes and
// colours; no app behind them), gone at its first frame. A binary of its own, with Qt
// Quick only. Its first frame is the floor for drawing that screen: what the screen's
// content costs a Qt Quick program, before anything of the app's.
#include "FirstFrame.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
ApplicationWindow {
    width: 390; height: 844; visible: true
    color: "#1d3f5e"
    Material.primary: "#1d3f5e"
    Material.accent: "#e07a1f"
    ColumnLayout {
        Material.theme: Material.Dark
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors.margins: 32
        spacing: 14
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "KOVA"; color: "#ffffff"
            font.pixelSize: 44; font.bold: true; font.letterSpacing: 6
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 28
            text: "科瓦水泥 電子下單"; color: "#c9d6e2"; font.pixelSize: 16
        }
        TextField {
            focus: true
            Layout.fillWidth: true
            placeholderText: "帳號"; color: "#ffffff"; placeholderTextColor: "#9fb3c6"
            Material.accent: "#e07a1f"
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "密碼"; echoMode: TextInput.Password
            color: "#ffffff"; placeholderTextColor: "#9fb3c6"
            Material.accent: "#e07a1f"
        }
        Button {
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.preferredHeight: 52
            text: "登入"; font.pixelSize: 17; highlighted: true
            Material.elevation: 0
            Material.accent: "#e07a1f"; Material.foreground: "#ffffff"
        }
    }
})");
    if (engine.rootObjects().isEmpty())
        return 1;
    kova::bench::reportFirstFrame(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    return app.exec();
}
