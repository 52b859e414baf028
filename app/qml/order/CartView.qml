import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// The order cart in the side panel: one block per order, tap to edit it, the total and
// the way to the confirmation. A partial swipe uncovers a delete button, a swipe past
// half the block deletes at once; either way "復原" brings it back for a few seconds.
ScreenView {
    id: view
    required property CartViewController controller
    hidesNavigationBar: true

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: Theme.primary
        Label {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 16 }
            text: view.controller.title
            color: Theme.textOnPrimary
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        ToolButton {
            objectName: "closeCartButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: "✕"
            Material.foreground: Theme.textOnPrimary
            Accessible.name: qsTr("關閉")
            onClicked: view.controller.closeAction()
        }
    }

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top }
        topMargin: 10
        bottomMargin: 10
        spacing: 10
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectOrder(row)
        onRowButtonTapped: (row, button) => { if (button === "delete") view.controller.deleteOrder(row) }
        delegate: Item {
            id: slot
            required property int index
            required property string name
            required property string priceText
            required property string orderNumberText
            required property string allPriceText
            required property string inco1Text
            required property string pageText
            // How far a swipe must go for the delete button to stay open, and past which
            // letting go deletes.
            readonly property real buttonWidth: 88
            readonly property real deleteDistance: width / 2
            readonly property bool opened: cell.x < 0 && !swipe.active
            objectName: "cartSlot_" + index
            x: 10
            width: ListView.view.width - 20
            height: cell.height
            clip: true

            function close() { cell.x = 0 }

            // Beneath the block: the delete button a partial swipe uncovers.
            Rectangle {
                anchors.fill: parent
                visible: cell.x < 0
                color: Theme.failure
                radius: 10
                Button {
                    objectName: "swipeDeleteButton_" + slot.index
                    anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                    width: slot.buttonWidth
                    flat: true
                    enabled: slot.opened
                    text: qsTr("刪除")
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                    Material.foreground: Theme.textOnPrimary
                    Accessible.name: qsTr("刪除") + " " + slot.name
                    onClicked: (slot.ListView.view as RowList).rowButtonTapped(slot.index, "delete")
                }
            }

            ItemDelegate {
                id: cell
                objectName: "cartCell_" + slot.index
                focusPolicy: Qt.StrongFocus
                width: slot.width
                height: implicitContentHeight + topPadding + bottomPadding
                padding: 10
                Accessible.name: slot.name + " " + slot.orderNumberText + " " + slot.allPriceText
                Accessible.description: slot.priceText
                onClicked: {
                    if (x < 0)
                        slot.close()
                    else
                        (slot.ListView.view as RowList).rowTapped(slot.index)
                }
                Behavior on x {
                    enabled: !swipe.active
                    NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                }

                // Sideways only: a vertical drag still scrolls the list.
                DragHandler {
                    id: swipe
                    yAxis.enabled: false
                    xAxis.minimum: -slot.width
                    xAxis.maximum: 0
                    onActiveChanged: {
                        if (active)
                            return
                        const list = slot.ListView.view as RowList
                        if (cell.x <= -slot.deleteDistance) {
                            cell.x = 0
                            list.rowButtonTapped(slot.index, "delete")
                        } else {
                            cell.x = cell.x < -slot.buttonWidth / 2 ? -slot.buttonWidth : 0
                        }
                    }
                }

                background: Rectangle {
                    radius: 10
                    color: cell.pressed && cell.x === 0 ? Theme.pressed : Theme.card
                }

                contentItem: GridLayout {
                    columns: 2
                    rowSpacing: 4
                    Label {
                        objectName: "nameLabel"
                        Layout.fillWidth: true
                        text: slot.name
                        color: Theme.text
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "orderNumberLabel"
                        text: slot.orderNumberText
                        color: Theme.text
                        font.pixelSize: Theme.bodySize
                    }
                    Label {
                        objectName: "priceLabel"
                        Layout.fillWidth: true
                        text: slot.priceText
                        color: Theme.secondaryText
                        font.pixelSize: Theme.detailSize
                    }
                    Label {
                        objectName: "allPriceLabel"
                        Layout.alignment: Qt.AlignRight
                        text: slot.allPriceText
                        color: Theme.accent
                        font.pixelSize: Theme.detailSize
                        font.bold: true
                    }
                    Label {
                        objectName: "inco1Label"
                        Layout.fillWidth: true
                        text: slot.inco1Text
                        color: Theme.secondaryText
                        font.pixelSize: Theme.captionSize
                    }
                    Label {
                        objectName: "orderPageLabel"
                        Layout.alignment: Qt.AlignRight
                        visible: text.length > 0
                        text: slot.pageText
                        color: Theme.text
                        font.pixelSize: Theme.detailSize
                        font.bold: true
                    }
                    Button {
                        objectName: "deleteButton_" + slot.index
                        Layout.columnSpan: 2
                        Layout.alignment: Qt.AlignRight
                        flat: true
                        text: qsTr("刪除")
                        font.pixelSize: Theme.detailSize
                        Material.foreground: Theme.failure
                        Accessible.name: qsTr("刪除") + " " + slot.name
                        onClicked: (slot.ListView.view as RowList).rowButtonTapped(slot.index, "delete")
                    }
                }
            }
        }
        Label {
            objectName: "emptyCartLabel"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            visible: list.count === 0
            text: qsTr("購物車是空的")
            horizontalAlignment: Text.AlignHCenter
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: footerColumn.implicitHeight + 24
        color: Theme.card
        ColumnLayout {
            id: footerColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8
            // A few seconds after a deletion: the way back.
            RowLayout {
                objectName: "undoBar"
                Layout.fillWidth: true
                visible: view.controller.undoShown
                Label {
                    objectName: "undoLabel"
                    Layout.fillWidth: true
                    text: view.controller.undoText
                    color: Theme.secondaryText
                    font.pixelSize: Theme.detailSize
                    elide: Text.ElideRight
                }
                Button {
                    objectName: "undoButton"
                    flat: true
                    text: qsTr("復原")
                    font.pixelSize: Theme.detailSize
                    font.bold: true
                    Material.foreground: Theme.action
                    onClicked: view.controller.undoDelete()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    text: qsTr("總金額")
                    color: Theme.secondaryText
                    font.pixelSize: Theme.detailSize
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "allAmountLabel"
                    text: view.controller.allAmountText
                    color: Theme.accent
                    font.pixelSize: Theme.headlineSize
                    font.bold: true
                }
            }
            Button {
                objectName: "orderButton"
                Layout.fillWidth: true
                text: qsTr("下單")
                font.pixelSize: Theme.buttonSize
                highlighted: true
                Material.accent: Theme.accent
                onClicked: view.controller.orderDone()
            }
        }
    }
}
