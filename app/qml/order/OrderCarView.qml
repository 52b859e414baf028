import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// The order cart in the side panel: one block per order, swipe (or the delete button)
// to remove one, tap to edit it, the total and the way to the confirmation.
ScreenView {
    id: view
    required property OrderCarViewController controller
    hidesNavigationBar: true

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: Theme.primary
        Label {
            anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 16 }
            text: view.controller.title
            color: "white"
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        ToolButton {
            objectName: "closeCartButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: "✕"
            Material.foreground: "white"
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
        delegate: SwipeDelegate {
            id: cell
            required property int index
            required property string name
            required property string priceText
            required property string orderNumberText
            required property string allPriceText
            required property string inco1Text
            required property string pageText
            objectName: "cartCell_" + index
            x: 10
            width: ListView.view.width - 20
            height: implicitContentHeight + topPadding + bottomPadding
            padding: 10
            clip: true
            onClicked: {
                if (swipe.position === 0)
                    (ListView.view as RowList).rowTapped(index)
                else
                    swipe.close()
            }

            // A swipe that goes all the way deletes; the button below does it by a tap.
            swipe.right: Rectangle {
                objectName: "swipeDeleteArea"
                width: 88
                height: parent ? parent.height : 0
                anchors.right: parent ? parent.right : undefined
                color: Theme.failure
                radius: 10
                Label {
                    anchors.centerIn: parent
                    text: qsTr("刪除")
                    color: "white"
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                }
            }
            swipe.onCompleted: (ListView.view as RowList).rowButtonTapped(index, "delete")

            background: Rectangle {
                radius: 10
                color: cell.pressed && cell.swipe.position === 0 ? "#e8ebef" : Theme.card
            }

            contentItem: GridLayout {
                columns: 2
                rowSpacing: 4
                Label {
                    objectName: "nameLabel"
                    Layout.fillWidth: true
                    text: cell.name
                    color: Theme.text
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "orderNumberLabel"
                    text: cell.orderNumberText
                    color: Theme.text
                    font.pixelSize: Theme.bodySize
                }
                Label {
                    objectName: "priceLabel"
                    Layout.fillWidth: true
                    text: cell.priceText
                    color: Theme.secondaryText
                    font.pixelSize: Theme.detailSize
                }
                Label {
                    objectName: "allPriceLabel"
                    Layout.alignment: Qt.AlignRight
                    text: cell.allPriceText
                    color: Theme.accent
                    font.pixelSize: Theme.detailSize
                    font.bold: true
                }
                Label {
                    objectName: "inco1Label"
                    Layout.fillWidth: true
                    text: cell.inco1Text
                    color: Theme.secondaryText
                    font.pixelSize: Theme.captionSize
                }
                Label {
                    objectName: "orderPageLabel"
                    Layout.alignment: Qt.AlignRight
                    visible: text.length > 0
                    text: cell.pageText
                    color: Theme.text
                    font.pixelSize: Theme.detailSize
                    font.bold: true
                }
                Button {
                    objectName: "deleteButton_" + cell.index
                    Layout.columnSpan: 2
                    Layout.alignment: Qt.AlignRight
                    flat: true
                    text: qsTr("刪除")
                    font.pixelSize: Theme.detailSize
                    Material.foreground: Theme.failure
                    onClicked: (cell.ListView.view as RowList).rowButtonTapped(cell.index, "delete")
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
