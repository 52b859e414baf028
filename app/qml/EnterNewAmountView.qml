import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Price dialog: a new unit price, not below the list price.
Item {
    id: view
    property var controller
    property bool hidesNavigationBar: true
    property bool presentsAsDialog: true

    MouseArea { anchors.fill: parent } // the screen beneath takes no taps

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
                font.pixelSize: 18
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                objectName: "messageLabel"
                Layout.fillWidth: true
                text: view.controller ? view.controller.messageText : ""
                color: Theme.secondaryText
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            TextField {
                id: field
                objectName: "newAmountTextField"
                Layout.fillWidth: true
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Component.onCompleted: { text = view.controller ? view.controller.amountText : ""; forceActiveFocus() }
                onTextEdited: {
                    if (!view.controller.amountEdited(text)) {
                        const pos = cursorPosition
                        text = view.controller.amountText
                        cursorPosition = Math.min(pos, text.length)
                    }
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
                    text: qsTr("取消")
                    onClicked: view.controller.closeAction()
                }
                Button {
                    objectName: "enterNewAmountButton"
                    Layout.fillWidth: true
                    highlighted: true
                    Material.accent: Theme.accent
                    text: qsTr("確定")
                    onClicked: view.controller.enterNewAmountAction()
                }
            }
        }
    }
}
