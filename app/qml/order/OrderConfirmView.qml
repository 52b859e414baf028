import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Confirmation: the lines to send, then per line SAP's answer.
ScreenView {
    id: view
    required property OrderConfirmViewController controller
    leftBarText: qsTr("取消")
    onLeftBarTapped: controller.buttonAction(OrderConfirmViewController.Cancel)

    readonly property var buttonList: controller.buttons

    // What the tests and the accessibility tree find each button by.
    function buttonObjectName(action: int): string {
        switch (action) {
        case OrderConfirmViewController.Confirm: return "confirmButton"
        case OrderConfirmViewController.OrderQuery: return "orderQueryButton"
        case OrderConfirmViewController.Close: return "closeButton"
        case OrderConfirmViewController.EditOrder: return "editOrderButton"
        }
        return "cancelButton"
    }

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bottomArea.top }
        topMargin: 12
        bottomMargin: 12
        spacing: 12
        clip: true
        model: view.controller.lines
        onRowButtonTapped: (row, button) => { if (button === "repeat") view.controller.repeatAction(row) }
        delegate: Rectangle {
            id: line
            required property int index
            required property string name
            required property string orderNumberText
            required property string priceText
            required property string amountText
            required property string inco1Text
            required property int status
            required property string statusText
            required property string messageText
            required property bool repeatable
            objectName: "confirmLine_" + index
            x: 12
            width: ListView.view.width - 24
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
                        text: line.name
                        font.pixelSize: Theme.titleSize
                        font.bold: true
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Label {
                        text: line.orderNumberText
                        font.pixelSize: Theme.titleSize
                        color: Theme.text
                    }
                    Label {
                        Layout.fillWidth: true
                        text: line.priceText
                        font.pixelSize: Theme.detailSize
                        color: Theme.secondaryText
                    }
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: line.amountText
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                        color: Theme.accent
                    }
                    Label {
                        Layout.columnSpan: 2
                        text: line.inco1Text
                        font.pixelSize: Theme.detailSize
                        color: Theme.secondaryText
                        visible: text.length > 0
                    }
                }

                // The status cell, once SAP has answered for the line
                Rectangle {
                    objectName: "statusRow_" + line.index
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(statusColumn.implicitHeight, repeatButton.visible ? repeatButton.implicitHeight : 0) + 20
                    visible: line.status !== OrderConfirmViewController.Waiting
                    color: line.status === OrderConfirmViewController.Placed ? Theme.linePlaced
                         : line.status === OrderConfirmViewController.Refused ? Theme.lineRefused : "transparent"
                    ColumnLayout {
                        id: statusColumn
                        anchors { left: parent.left; right: repeatButton.visible ? repeatButton.left : parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
                        spacing: 2
                        Label {
                            objectName: "statusText_" + line.index
                            text: line.statusText
                            // Asked about again: no outcome yet, so no outcome colour
                            color: line.status === OrderConfirmViewController.Checking ? Theme.secondaryText : Theme.textOnLine
                            font.pixelSize: Theme.bodySize
                            font.bold: true
                        }
                        Label {
                            Layout.fillWidth: true
                            text: line.messageText
                            color: Theme.textOnLine
                            font.pixelSize: Theme.detailSize
                            wrapMode: Text.Wrap
                            visible: text.length > 0
                        }
                    }
                    // A new order like this placed one, from its customer on
                    Button {
                        id: repeatButton
                        objectName: "repeatButton_" + line.index
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 14 }
                        visible: line.repeatable
                        text: qsTr("再下一單")
                        font.pixelSize: Theme.buttonSize
                        enabled: !ProgressHost.shown
                        // On the card's colour, not a tint of the line's: readable on both themes.
                        Material.background: Theme.card
                        Material.foreground: Theme.action
                        onClicked: (line.ListView.view as RowList).rowButtonTapped(line.index, "repeat")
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
                visible: view.controller.amountShown
                Label {
                    text: qsTr("總金額")
                    font.pixelSize: Theme.bodySize
                    color: Theme.secondaryText
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "amountLabel"
                    text: view.controller.amountText
                    font.pixelSize: Theme.headlineSize
                    font.bold: true
                    color: Theme.accent
                }
            }

            // The notice mail stays hidden until this build has its screens.
            Button {
                objectName: "sendMailButton"
                Layout.fillWidth: true
                visible: view.controller.sendMailShown
                enabled: view.controller.sendMailEnabled
                text: view.controller.sendMailTitle
                font.pixelSize: Theme.buttonSize
                Material.background: Theme.card
                onClicked: view.controller.sentMailAction()
            }

            RowList {
                objectName: "buttonsStackView"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                orientation: ListView.Horizontal
                interactive: false
                spacing: 10
                // The controller's buttons with their colours, made here so that each
                // button draws only what it is given.
                model: view.buttonList.map(button => ({
                    action: button.action,
                    name: view.buttonObjectName(button.action),
                    title: button.title,
                    color: button.action === OrderConfirmViewController.Confirm ? Theme.textOnPrimary
                         : button.action === OrderConfirmViewController.OrderQuery
                           ? (view.controller.orderQueryStressed ? Theme.orderQueryStressed : Theme.orderQuery)
                         : Theme.action
                }))
                onRowTapped: (row) => view.controller.buttonAction(view.buttonList[row].action)
                delegate: Button {
                    id: rowButton
                    required property int index
                    required property var modelData
                    objectName: modelData.name
                    width: (ListView.view.width - (ListView.view as ListView).spacing * (ListView.view.count - 1)) / Math.max(1, ListView.view.count)
                    height: 52
                    text: modelData.title
                    font.pixelSize: Theme.buttonSize
                    highlighted: modelData.action === OrderConfirmViewController.Confirm
                    // Nothing to press twice while the lines are on their way.
                    enabled: !ProgressHost.shown
                    Material.accent: Theme.accent
                    // On the card's own colour: the order-query words keep their contrast.
                    // 確認下單 stays filled with the accent.
                    Material.background: highlighted ? Theme.accent : Theme.card
                    contentItem: Label {
                        text: rowButton.text
                        font: rowButton.font
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: rowButton.enabled ? rowButton.modelData.color : Theme.secondaryText
                    }
                    onClicked: (ListView.view as RowList).rowTapped(index)
                }
            }
        }
    }
}
