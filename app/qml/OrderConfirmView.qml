import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Confirmation: the lines to send, then per line SAP's answer.
Rectangle {
    id: view
    property var controller
    color: Theme.background
    readonly property string leftBarText: qsTr("取消")
    function leftBarAction() { controller.closeAction("cancel") }

    readonly property var buttonTitles: ({
        "confirm": qsTr("確認下單"),
        "orderQuery": qsTr("訂單查詢"),
        "close": qsTr("關閉"),
        "editOrder": qsTr("修改訂單")
    })

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomArea.top }
        topMargin: 12
        bottomMargin: 12
        spacing: 12
        clip: true
        model: view.controller ? view.controller.lines : null
        delegate: Rectangle {
            objectName: "confirmLine_" + index
            x: 12
            width: list.width - 24
            height: lineColumn.implicitHeight
            radius: 12
            color: Theme.card
            clip: true

            ColumnLayout {
                id: lineColumn
                width: parent.width
                spacing: 0

                // The cart cell
                GridLayout {
                    Layout.fillWidth: true
                    Layout.margins: 14
                    columns: 2
                    rowSpacing: 6
                    Label {
                        Layout.fillWidth: true
                        text: model.name
                        font.pixelSize: 17
                        font.bold: true
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Label {
                        text: model.orderNumberText
                        font.pixelSize: 17
                        color: Theme.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: model.priceText
                        font.pixelSize: 14
                        color: Theme.secondaryText
                    }
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: model.amountText
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.accent
                    }
                    Label {
                        Layout.columnSpan: 2
                        text: model.inco1Text
                        font.pixelSize: 14
                        color: Theme.secondaryText
                        visible: text.length > 0
                    }
                }

                // The status cell, once SAP has answered for the line
                Rectangle {
                    objectName: "statusRow_" + index
                    Layout.fillWidth: true
                    Layout.preferredHeight: statusColumn.implicitHeight + 20
                    visible: model.status !== "waitToOrder"
                    color: model.statusColor || "transparent"
                    ColumnLayout {
                        id: statusColumn
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
                        spacing: 2
                        Label {
                            text: model.statusText
                            color: "white"
                            font.pixelSize: 16
                            font.bold: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: model.messageText
                            color: "white"
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            visible: text.length > 0
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomArea
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: bottomColumn.implicitHeight + 24
        color: Theme.card

        ColumnLayout {
            id: bottomColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 10

            RowLayout {
                objectName: "amountView"
                Layout.fillWidth: true
                visible: view.controller && view.controller.amountShown
                Label {
                    text: qsTr("總金額")
                    font.pixelSize: 16
                    color: Theme.secondaryText
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "amountLabel"
                    text: view.controller ? view.controller.amountText : ""
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.accent
                }
            }

            // The notice mail stays hidden until this build has its screens.
            Button {
                objectName: "sendMailButton"
                Layout.fillWidth: true
                visible: view.controller && view.controller.sendMailShown
                enabled: view.controller && view.controller.sendMailEnabled
                text: view.controller ? view.controller.sendMailTitle : ""
                onClicked: view.controller.sentMailAction()
            }

            RowLayout {
                objectName: "buttonsStackView"
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: view.controller ? view.controller.buttons : []
                    Button {
                        id: rowButton
                        objectName: modelData + "Button"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 52
                        text: view.buttonTitles[modelData] || modelData
                        font.pixelSize: 17
                        highlighted: modelData === "confirm"
                        Material.accent: Theme.accent
                        contentItem: Label {
                            text: rowButton.text
                            font: rowButton.font
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: modelData === "confirm" ? "white"
                                   : modelData === "orderQuery" ? view.controller.orderQueryColor
                                   : Theme.primary
                        }
                        onClicked: {
                            if (modelData === "confirm") view.controller.orderAction()
                            else if (modelData === "orderQuery") view.controller.orderQueryAction()
                            else view.controller.closeAction(modelData)
                        }
                    }
                }
            }
        }
    }
}
