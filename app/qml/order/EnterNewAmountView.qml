import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Price dialog: a new unit price, not below the list price.
ScreenView {
    id: view
    required property EnterNewAmountViewController controller
    color: "transparent"
    hidesNavigationBar: true
    presentsAsDialog: true
    // Escape cancels as the cancel button does.
    leftBarText: qsTr("取消")
    onLeftBarTapped: controller.closeAction()

    MouseArea { anchors.fill: parent } // the screen beneath takes no taps
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("修改單價")

    Rectangle {
        anchors.centerIn: parent
        // Drawn as every alert is: its width, margins, title and buttons.
        width: Math.min(parent.width - 64, 300)
        height: content.implicitHeight + 24
        radius: 14
        color: Theme.card

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: qsTr("修改單價")
                font.pixelSize: Theme.titleSize
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                objectName: "messageLabel"
                Layout.fillWidth: true
                text: view.controller.messageText
                color: Theme.secondaryText
                font.pixelSize: Theme.detailSize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            FilteredTextField {
                id: field
                objectName: "newAmountTextField"
                Layout.fillWidth: true
                font.pixelSize: Theme.bodySize
                horizontalAlignment: Text.AlignHCenter
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: qsTr("修改單價")
                Accessible.description: view.controller.messageText
                function accepts(proposed: string): bool { return view.controller.amountEdited(proposed) }
                // Typing works at once, over the whole amount.
                Component.onCompleted: {
                    reset(view.controller.amountText)
                    selectAll()
                    forceActiveFocus()
                }
                onAccepted: view.controller.enterNewAmountAction()
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }
            RowLayout {
                Layout.fillWidth: true
                spacing: 0
                TextButton {
                    objectName: "cancelAmountButton"
                    Layout.fillWidth: true
                    text: qsTr("取消")
                    onClicked: view.controller.closeAction()
                }
                TextButton {
                    objectName: "enterNewAmountButton"
                    Layout.fillWidth: true
                    text: qsTr("確定")
                    onClicked: view.controller.enterNewAmountAction()
                }
            }
        }
    }
}
