import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// The customer's contracts valid today; the cart opens from the bar or the right edge.
ScreenView {
    id: view
    required property ContractViewController controller
    leftBarText: qsTr("取消")
    rightBarText: controller.cartButtonText
    onLeftBarTapped: controller.closeAction()
    onRightBarTapped: controller.cartAction()

    CustomerCreditBar {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        customerText: view.controller.customNameText
        creditText: view.controller.creditsText
    }

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: parent.bottom; topMargin: 12 }
        clip: true
        spacing: 10
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string typeText
            required property string vbeln
            objectName: "contractRow_" + index
            focusPolicy: Qt.StrongFocus
            // A card, as the contract's items are.
            x: Theme.cardMargin
            width: ListView.view.width - 2 * Theme.cardMargin
            Accessible.name: row.typeText + " " + qsTr("合約編號") + " " + row.vbeln
            height: Math.max(72, implicitContentHeight + 20)
            leftPadding: Theme.rowPadding
            rightPadding: Theme.rowPadding
            onClicked: (ListView.view as RowList).rowTapped(index)
            contentItem: RowLayout {
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    text: row.typeText
                    color: Theme.text
                    font.pixelSize: Theme.bodySize
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                ColumnLayout {
                    spacing: 2
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: qsTr("合約編號")
                        color: Theme.secondaryText
                        font.pixelSize: Theme.captionSize
                    }
                    Label {
                        Layout.alignment: Qt.AlignRight
                        objectName: "contractNumber_" + row.index
                        text: row.vbeln
                        color: Theme.text
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                    }
                }
                Label {
                    text: "›"
                    color: Theme.secondaryText
                    font.pixelSize: Theme.glyphSize
                }
            }
            background: CardBackground { pressed: row.pressed }
        }
        Label {
            objectName: "noContractLabel"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            visible: view.controller.emptyShown
            text: qsTr("此客戶目前沒有有效的合約")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }
}
