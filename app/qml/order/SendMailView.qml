import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// The placed lines: tick the ones to announce, edit each line's notice, send.
ScreenView {
    id: view
    required property SendMailViewController controller

    RowList {
        id: lines
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top; topMargin: 12 }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        onRowButtonTapped: (row, button) => button === "check" ? view.controller.checkAction(row)
                                                               : view.controller.editAction(row)
        delegate: ItemDelegate {
            id: line
            required property int index
            required property string orderNo
            required property bool ticked
            required property string recipients
            objectName: "mailLine_" + index
            focusPolicy: Qt.StrongFocus
            width: ListView.view.width
            height: 64
            Accessible.name: qsTr("訂單編號：%1").arg(line.orderNo)
            Accessible.description: line.recipients.length > 0 ? line.recipients : qsTr("尚未選擇收件人")
            onClicked: (ListView.view as RowList).rowTapped(index)
            contentItem: RowLayout {
                spacing: 8
                CheckBox {
                    objectName: "checkButton_" + line.index
                    checked: line.ticked
                    Accessible.name: qsTr("訂單編號：%1").arg(line.orderNo)
                    // The controller decides whether a tick takes; the box shows its answer.
                    nextCheckState: () => line.ticked ? Qt.Checked : Qt.Unchecked
                    onClicked: (line.ListView.view as RowList).rowButtonTapped(line.index, "check")
                    Material.accent: Theme.accent
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("訂單編號：%1").arg(line.orderNo)
                        font.pixelSize: Theme.bodySize
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: line.recipients.length > 0 ? line.recipients : qsTr("尚未選擇收件人")
                        font.pixelSize: Theme.captionSize
                        color: Theme.secondaryText
                        elide: Text.ElideRight
                    }
                }
                Button {
                    objectName: "editButton_" + line.index
                    flat: true
                    text: qsTr("編輯")
                    Accessible.name: qsTr("編輯") + " " + qsTr("訂單編號：%1").arg(line.orderNo)
                    onClicked: (line.ListView.view as RowList).rowButtonTapped(line.index, "edit")
                }
            }
            background: Rectangle {
                color: line.pressed ? Theme.pressed : Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 76
        color: Theme.card
        PrimaryButton {
            objectName: "sendButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("發送")
            enabled: !ProgressHost.shown
            onClicked: view.controller.sendMailAction()
        }
    }
}
