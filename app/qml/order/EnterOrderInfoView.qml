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
        property string fieldName
        property string placeholder
        property string initialText
        property bool numeric: false
        property string trailing
        property bool last: false
        // The controller judges every edit; false keeps the text as it was.
        function accepts(proposed: string): bool { return true }
        // Enter in the field: the form goes on to the next field, or ends.
        signal accepted()
        function takeKeyboard() { input.forceActiveFocus() }
        Layout.fillWidth: true
        implicitHeight: Math.max(56, input.implicitHeight + 8)
        color: Theme.card
        RowLayout {
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            spacing: 10
            Label {
                text: fieldRow.caption
                color: Theme.text
                font.pixelSize: Theme.bodySize
                Layout.preferredWidth: Math.min(110, fieldRow.width * 0.34)
            }
            FilteredTextField {
                id: input
                objectName: fieldRow.fieldName
                placeholderText: fieldRow.placeholder
                inputMethodHints: fieldRow.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
                function accepts(proposed: string): bool { return fieldRow.accepts(proposed) }
                Layout.fillWidth: true
                font.pixelSize: Theme.bodySize
                horizontalAlignment: Text.AlignRight
                Accessible.name: fieldRow.caption
                Accessible.description: fieldRow.placeholder
                Component.onCompleted: reset(fieldRow.initialText)
                onAccepted: fieldRow.accepted()
            }
            Label {
                visible: text.length > 0
                text: fieldRow.trailing
                color: Theme.secondaryText
                font.pixelSize: Theme.detailSize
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
                        font.pixelSize: Theme.titleSize
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Label {
                        text: view.controller.priceText
                        color: Theme.secondaryText
                        font.pixelSize: Theme.detailSize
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
                    id: quantityRow
                    caption: qsTr("下單數量")
                    trailing: view.controller.orderMaxText
                    fieldName: "itemAmtTextField"
                    placeholder: qsTr("請輸入")
                    numeric: true
                    initialText: view.controller.quantityText
                    function accepts(proposed: string): bool { return view.controller.quantityEdited(proposed) }
                    onAccepted: remarkRow.takeKeyboard()
                }
                FieldRow {
                    id: remarkRow
                    caption: qsTr("車船別(備註)")
                    fieldName: "transportTextField"
                    placeholder: qsTr("限制%1個字").arg(15) + qsTr("(選填)")
                    initialText: view.controller.remarkText
                    function accepts(proposed: string): bool { return view.controller.remarkEdited(proposed) }
                    onAccepted: placeRow.takeKeyboard()
                }
                FieldRow {
                    id: placeRow
                    caption: qsTr("预送地点")
                    fieldName: "preDeliveryLocation"
                    placeholder: qsTr("限制%1個字").arg(15)
                    initialText: view.controller.placeText
                    function accepts(proposed: string): bool { return view.controller.placeEdited(proposed) }
                    // The last field: Enter adds to the cart, as the button below does.
                    onAccepted: { view.endEditing(); view.controller.addToCartAction() }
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
                    font.pixelSize: Theme.detailSize
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "totalLabel"
                    text: view.controller.totalText
                    color: Theme.accent
                    font.pixelSize: Theme.titleSize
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
        PrimaryButton {
            objectName: "addToCartButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("加入購物車")
            onClicked: { view.endEditing(); view.controller.addToCartAction() }
        }
    }
}
