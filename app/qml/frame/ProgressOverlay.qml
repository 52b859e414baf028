import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// While a request runs: a dim that swallows every touch, and a card saying what the
// app is waiting for, clear of the fields beneath.
Item {
    id: root
    visible: ProgressHost.shown

    Rectangle {
        anchors.fill: parent
        color: "#59000000"
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        objectName: "progressCard"
        // High on the screen: forms sit in the middle and lower half.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(16, parent.height * 0.08)
        width: Math.min(parent.width - 32, row.implicitWidth + 36)
        height: row.implicitHeight + 20
        radius: 14
        color: "#f7ffffff"
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 40
                implicitHeight: 40
                running: root.visible
                Material.accent: Theme.primary
            }
            Label {
                objectName: "progressMessage"
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: ProgressHost.message
                font.pixelSize: Theme.detailSize
                color: Theme.text
            }
        }
    }
}
