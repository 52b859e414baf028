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
        width: Math.min(parent.width - 48, 320)
        height: content.implicitHeight + 32
        radius: 14
        color: Theme.card

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            spacing: 10
            Label {
                Layout.fillWidth: true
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
                font.pixelSize: Theme.titleSize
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
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "cancelAmountButton"
                    Layout.fillWidth: true
                    flat: true
                    Material.foreground: Theme.primary
                    text: qsTr("取消")
                    onClicked: view.controller.closeAction()
                }
                Button {
                    objectName: "enterNewAmountButton"
                    Layout.fillWidth: true
                    // Flat, as the buttons of every other alert.
                    flat: true
                    Material.foreground: Theme.primary
                    text: qsTr("確定")
                    onClicked: view.controller.enterNewAmountAction()
                }
            }
        }
    }
}
