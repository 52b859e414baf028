import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// One line's notice: car number, remark and recipients.
ScreenView {
    id: view
    required property EditSentMailViewController controller
    rightBarText: qsTr("儲存")
    onRightBarTapped: controller.saveAction(carNo.text, remark.text)

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 10

            TextField {
                id: carNo
                objectName: "carNoTextField"
                Layout.fillWidth: true
                placeholderText: qsTr("車號")
                Accessible.name: placeholderText
                Accessible.description: placeholderText
                onAccepted: remark.forceActiveFocus()
            }
            TextArea {
                id: remark
                objectName: "remarkTextView"
                Layout.fillWidth: true
                Layout.preferredHeight: 96
                placeholderText: qsTr("備註")
                Accessible.name: placeholderText
                Accessible.description: placeholderText
                wrapMode: TextEdit.Wrap
                background: Rectangle {
                    color: Theme.card
                    border.color: remark.activeFocus ? Theme.accent : Theme.separator
                    radius: 6
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: qsTr("收件人")
                    font.pixelSize: Theme.detailSize
                    color: Theme.secondaryText
                }
                Button {
                    objectName: "selectMailButton"
                    flat: true
                    text: qsTr("選擇人員")
                    onClicked: view.controller.selectMailAction()
                }
                Button {
                    objectName: "showOrderInfoButton"
                    flat: true
                    text: qsTr("訂單資訊")
                    onClicked: view.controller.showOrderInfoAction()
                }
            }
            RowList {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                fitsContent: true
                model: view.controller.rows
                onRowButtonTapped: (row) => view.controller.deleteAction(row)
                delegate: ItemDelegate {
                    id: recipient
                    required property int index
                    required property string name
                    required property string mail
                    objectName: "recipient_" + index
                    width: ListView.view.width
                    height: 56
                    Accessible.name: name
                    Accessible.description: mail
                    contentItem: RowLayout {
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label { text: recipient.name; font.pixelSize: Theme.bodySize; color: Theme.text }
                            Label {
                                Layout.fillWidth: true
                                text: recipient.mail
                                font.pixelSize: Theme.captionSize
                                color: Theme.secondaryText
                                elide: Text.ElideRight
                            }
                        }
                        Button {
                            objectName: "deleteButton_" + recipient.index
                            flat: true
                            text: qsTr("刪除")
                            Accessible.name: qsTr("刪除") + " " + recipient.name
                            Material.foreground: Theme.failure
                            onClicked: (recipient.ListView.view as RowList).rowButtonTapped(recipient.index, "delete")
                        }
                    }
                    background: Rectangle { color: Theme.card }
                }
            }
        }
    }
}
