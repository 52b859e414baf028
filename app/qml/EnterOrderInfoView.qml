import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Entry of one contract item: transport, delivery method, quantity, remark,
// pre-delivery place and copies, then into the cart.
ScreenView {
    id: view
    required property EnterOrderInfoViewController controller
    leftBarText: qsTr("取消")
    onLeftBarTapped: controller.closeAction()

    // A captioned text field in the form's rows.
    component FieldRow: Rectangle {
        id: fieldRow
        property string caption
        property alias field: input
        property alias trailing: trailingLabel.text
        property bool last: false
        // The controller judges every edit; false keeps the text as it was.
        function accepts(proposed: string): bool { return true }
        Layout.fillWidth: true
        implicitHeight: 56
        color: Theme.card
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            spacing: 10
            Label {
                text: fieldRow.caption
                color: Theme.text
                font.pixelSize: 16
                Layout.preferredWidth: Math.min(110, fieldRow.width * 0.34)
            }
            FilteredTextField {
                id: input
                function accepts(proposed: string): bool { return fieldRow.accepts(proposed) }
                Layout.fillWidth: true
                font.pixelSize: 16
                horizontalAlignment: Text.AlignRight
            }
            Label {
                id: trailingLabel
                visible: text.length > 0
                color: Theme.secondaryText
                font.pixelSize: 14
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
            height: 1
            color: Theme.separator
            visible: !fieldRow.last
        }
    }

    function endEditing() { view.forceActiveFocus() }

    Flickable {
        id: page
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        contentHeight: form.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: itemInfo.implicitHeight + 24
                color: Theme.card
                ColumnLayout {
                    id: itemInfo
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                    spacing: 4
                    Label {
                        objectName: "itemLabel"
                        Layout.fillWidth: true
                        text: view.controller.itemText
                        color: Theme.text
                        font.pixelSize: 17
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        text: view.controller.priceText
                        color: Theme.secondaryText
                        font.pixelSize: 15
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                FormRow {
                    objectName: "orderTypeButton"
                    Layout.fillWidth: true
                    caption: qsTr("車船別")
                    valueText: view.controller.transportTitle
                    isFilled: valueText !== qsTr("請選擇")
                    isTappable: true
                    onClicked: { view.endEditing(); view.controller.orderTypeAction() }
                }
                FormRow {
                    objectName: "info1Button"
                    Layout.fillWidth: true
                    caption: qsTr("交貨方式")
                    valueText: view.controller.inco1Title
                    isTappable: true
                    onClicked: { view.endEditing(); view.controller.info1Action() }
                }
                FieldRow {
                    caption: qsTr("下單數量")
                    trailing: view.controller.orderMaxText
                    field.objectName: "itemAmtTextField"
                    field.placeholderText: qsTr("請輸入")
                    field.inputMethodHints: Qt.ImhFormattedNumbersOnly
                    function accepts(proposed: string): bool { return view.controller.quantityEdited(proposed) }
                    Component.onCompleted: field.reset(view.controller.quantityText)
                }
                FieldRow {
                    caption: qsTr("車船別(備註)")
                    field.objectName: "transportTextField"
                    field.placeholderText: qsTr("限制%1個字").arg(15) + qsTr("(選填)")
                    function accepts(proposed: string): bool { return view.controller.remarkEdited(proposed) }
                    Component.onCompleted: field.reset(view.controller.remarkText)
                }
                FieldRow {
                    caption: qsTr("预送地点")
                    field.objectName: "preDeliveryLocation"
                    field.placeholderText: qsTr("限制%1個字").arg(15)
                    function accepts(proposed: string): bool { return view.controller.placeEdited(proposed) }
                    Component.onCompleted: field.reset(view.controller.placeText)
                }
                FormRow {
                    objectName: "copyOrderButton"
                    Layout.fillWidth: true
                    caption: qsTr("複製份數")
                    valueText: qsTr("%1 份").arg(view.controller.copies)
                    isTappable: true
                    last: true
                    onClicked: { view.endEditing(); view.controller.copyOrderAction() }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Label {
                    text: qsTr("合計")
                    color: Theme.secondaryText
                    font.pixelSize: 15
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "totalLabel"
                    text: view.controller.totalText
                    color: Theme.accent
                    font.pixelSize: 18
                    font.bold: true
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
            objectName: "addToCartButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("加入購物車")
            font.pixelSize: 17
            highlighted: true
            Material.accent: Theme.accent
            onClicked: { view.endEditing(); view.controller.addToCartAction() }
        }
    }
}
