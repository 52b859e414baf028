import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// The items of one contract: price, delivery method and what remains to be ordered.
ScreenView {
    id: view
    required property ContractItemsViewController controller
    rightBarText: controller.cartButtonText
    onRightBarTapped: controller.cartAction()

    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        color: Theme.primary
        Label {
            objectName: "contractLabel"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter; leftMargin: 16 }
            text: view.controller.contractText
            color: Theme.textOnPrimary
            font.pixelSize: Theme.detailSize
            font.bold: true
        }
    }

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 12 }
        clip: true
        spacing: 10
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string itemName
            required property string inco1Text
            required property string priceText
            required property string amountText
            objectName: "itemRow_" + index
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.itemName
            Accessible.description: qsTr("單價") + " " + row.priceText + " " + qsTr("合約剩餘") + " "
                                    + row.amountText + " " + row.inco1Text
            x: 12
            width: ListView.view.width - 24
            height: implicitContentHeight + topPadding + bottomPadding
            onClicked: (ListView.view as RowList).rowTapped(index)
            padding: 12
            contentItem: GridLayout {
                columns: 2
                rowSpacing: 6
                Label {
                    objectName: "itemNameLabel"
                    Layout.fillWidth: true
                    Layout.columnSpan: 2
                    text: row.itemName
                    color: Theme.text
                    font.pixelSize: Theme.titleSize
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("單價") + "  " + row.priceText
                    color: Theme.text
                    font.pixelSize: Theme.detailSize
                }
                Label {
                    objectName: "amountLabel_" + row.index
                    Layout.alignment: Qt.AlignRight
                    text: qsTr("合約剩餘") + "  " + row.amountText
                    color: Theme.accent
                    font.pixelSize: Theme.detailSize
                    font.bold: true
                }
                Label {
                    Layout.columnSpan: 2
                    visible: text.length > 0
                    text: row.inco1Text
                    color: Theme.secondaryText
                    font.pixelSize: Theme.detailSize
                }
            }
            background: CardBackground { pressed: row.pressed }
        }
        Label {
            objectName: "noItemLabel"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            visible: view.controller.emptyShown
            text: qsTr("此合約沒有可訂購的物料")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }
}
