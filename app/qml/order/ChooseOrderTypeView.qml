import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Normal or contract order; either panel opens the customer pick.
ScreenView {
    id: view
    required property ChooseOrderTypeViewController controller

    component Panel: Rectangle {
        id: panel
        property string heading
        property string detail
        property color tint
        signal tapped()
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        radius: 14
        color: area.pressed ? Qt.darker(tint, 1.1) : tint
        // A tab stop: Enter or Space opens it as a tap does.
        activeFocusOnTab: true
        Keys.onReturnPressed: tapped()
        Keys.onEnterPressed: tapped()
        Keys.onSpacePressed: tapped()
        border.width: activeFocus ? 3 : 0
        border.color: Theme.textOnPrimary
        Accessible.role: Accessible.Button
        Accessible.name: heading
        Accessible.description: detail
        Accessible.focusable: true
        Accessible.onPressAction: tapped()
        ColumnLayout {
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 22; rightMargin: 48 }
            spacing: 8
            Label {
                text: panel.heading
                color: Theme.textOnPrimary
                font.pixelSize: Theme.headlineSize
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                text: panel.detail
                color: Theme.textOnPrimary
                font.pixelSize: Theme.detailSize
                wrapMode: Text.Wrap
            }
        }
        Label {
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            text: "›"
            color: Theme.textOnPrimary
            font.pixelSize: Theme.largeGlyphSize
        }
        TapHandler {
            id: area
            onTapped: panel.tapped()
        }
    }

    ColumnLayout {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 16

        Label {
            Layout.topMargin: 8
            text: qsTr("請選擇訂單種類")
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
        Panel {
            objectName: "normalView"
            heading: qsTr("一般訂單")
            detail: qsTr("選擇客戶後填寫訂單類型、車船別與交貨方式")
            tint: Theme.primary
            onTapped: view.controller.normalOrderAction()
        }
        Panel {
            objectName: "contractView"
            heading: qsTr("合約訂單")
            detail: qsTr("依客戶合約選擇物料，加入購物車後一次下單")
            tint: Theme.accent
            onTapped: view.controller.contractOrderAction()
        }
    }
}
