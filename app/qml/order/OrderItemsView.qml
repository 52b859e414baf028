import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Items of a normal order: material, price, quantity, copies and the notice switch.
ScreenView {
    id: view
    required property OrderItemsViewController controller

    CustomerCreditBar {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        customerText: view.controller.customNameText
        creditText: view.controller.creditsText
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: footer.top }
        contentHeight: sections.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: sections
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
            spacing: 14

            RowList {
                id: rows
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                fitsContent: true
                model: view.controller.rows
                onRowTapped: (row) => view.controller.selectRow(row)
                delegate: FormRow {
                    required property int index
                    required property string key
                    required property string name
                    required property string value
                    required property bool filled
                    required property bool tappable
                    objectName: "orderRow_" + key
                    width: ListView.view.width
                    caption: name
                    valueText: value
                    isFilled: filled
                    isTappable: tappable
                    last: index === ListView.view.count - 1
                    onClicked: (ListView.view as RowList).rowTapped(index)
                }
            }

            Column {
                Layout.fillWidth: true
                FormRow {
                    objectName: "copyOrderRow"
                    width: sections.width
                    caption: qsTr("複製訂單")
                    // The chosen count once there is more than one copy.
                    valueText: view.controller.copyCountShown ? qsTr("%1 份").arg(view.controller.copies) : qsTr("選擇份數")
                    isFilled: view.controller.copyCountShown
                    isTappable: true
                    last: true
                    onClicked: view.controller.copyOrderAction()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(Theme.rowHeight, noticeLabel.implicitHeight + 20)
                color: Theme.card
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 8 }
                    Label {
                        id: noticeLabel
                        Layout.fillWidth: true
                        text: qsTr("通知相關人員")
                        font.pixelSize: Theme.bodySize
                        color: Theme.text
                    }
                    Switch {
                        objectName: "noticeSwitch"
                        Accessible.name: qsTr("通知相關人員")
                        Material.accent: Theme.accent
                        onToggled: view.controller.noticeAction(checked)
                    }
                }
            }

            // The total of copies shows last, where its coming moves nothing that a
            // pointer may be on its way to.
            Column {
                Layout.fillWidth: true
                visible: view.controller.copyCountShown
                FormRow {
                    objectName: "copyCountRow"
                    width: sections.width
                    caption: ""
                    valueText: view.controller.copyCountText
                    last: true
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
            objectName: "orderButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("下單")
            onClicked: view.controller.orderAction()
        }
    }
}
