import QtQuick
import QtQuick.Controls
import Kova

// A tab whose screens are still to come: says so instead of showing nothing.
ScreenView {
    id: view
    required property EmptyTabViewController controller
    Label {
        objectName: "comingSoonLabel"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("「%1」即將推出").arg(view.controller.title)
        color: Theme.secondaryText
        font.pixelSize: Theme.bodySize
    }
}
