import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// While a request runs: a dim that swallows every touch, and a card saying what the
// app is waiting for, clear of the fields beneath. A wait that allows Back leaves the
// navigation bar above `topClearance` uncovered.
Item {
    id: root
    visible: ProgressHost.shown
    property real topClearance: 0

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: root.topClearance
        color: Theme.lightScrim
    }
    MouseArea {
        anchors.fill: parent
        anchors.topMargin: root.topClearance
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        id: card
        objectName: "progressCard"
        // High on the screen: forms sit in the middle and lower half.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(root.topClearance + 16, parent.height * 0.08)
        width: Math.min(parent.width - 32, row.implicitWidth + 36)
        height: row.implicitHeight + 20
        radius: 14
        color: Theme.progressCard
        // What the app waits for, said as the card shows and when it changes.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: ProgressHost.message.length > 0 ? ProgressHost.message : qsTr("請稍候")
        Accessible.description: ""
        visible: root.visible
        onVisibleChanged: if (visible) Announcer.announce(card)
        Connections {
            target: ProgressHost
            function onMessageChanged() { if (card.visible) Announcer.announce(card) }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 40
                implicitHeight: 40
                running: root.visible
                Material.accent: Theme.action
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
