import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Items of a normal order: material, price, quantity, copies and the notice switch.
Rectangle {
    id: view
    property var controller
    color: Theme.background

    CustomerCreditBar {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        customerText: view.controller ? view.controller.customNameText : ""
        creditText: view.controller ? view.controller.creditsText : ""
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: footer.top }
        contentHeight: sections.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: sections
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
            spacing: 14

            Column {
                Layout.fillWidth: true
                Repeater {
                    id: rows
                    model: view.controller ? view.controller.rows : null
                    FormRow {
                        objectName: "orderRow_" + model.key
                        width: sections.width
                        caption: model.name
                        value: model.value
                        filled: model.filled
                        tappable: model.tappable
                        last: index === rows.count - 1
                        onClicked: view.controller.selectRow(index)
                    }
                }
            }

            Column {
                Layout.fillWidth: true
                FormRow {
                    objectName: "copyOrderRow"
                    width: sections.width
                    caption: qsTr("複製訂單")
                    value: qsTr("選擇份數")
                    filled: false
                    tappable: true
                    last: !copyCount.visible
                    onClicked: view.controller.copyOrderAction()
                }
                FormRow {
                    id: copyCount
                    objectName: "copyCountRow"
                    width: sections.width
                    visible: view.controller && view.controller.copyCountShown
                    caption: ""
                    value: view.controller ? view.controller.copyCountText : ""
                    last: true
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 54
                color: Theme.card
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 8 }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("通知相關人員")
                        font.pixelSize: 16
                        color: Theme.text
                    }
                    Switch {
                        objectName: "noticeSwitch"
                        Material.accent: Theme.accent
                        onToggled: view.controller.noticeAction(checked)
                    }
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 76
        color: Theme.card
        Button {
            objectName: "orderButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("下單")
            font.pixelSize: 17
            highlighted: true
            Material.accent: Theme.accent
            onClicked: view.controller.orderAction()
        }
    }
}
