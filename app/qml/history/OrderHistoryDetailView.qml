import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// One order of the history, with its two changes under it.
ScreenView {
    id: view
    required property OrderHistoryDetailViewController controller

    RowList {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top; topMargin: 12 }
        clip: true
        model: view.controller.rows
        delegate: FormRow {
            required property int index
            required property string title
            required property string subTitle
            objectName: "detailRow_" + index
            width: ListView.view.width
            caption: title
            valueText: subTitle
            last: index === ListView.view.count - 1
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 76
        color: Theme.card
        RowLayout {
            anchors { fill: parent; margins: 12 }
            spacing: 12
            Button {
                objectName: "repeatOrderButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: qsTr("再下一單")
                font.pixelSize: Theme.buttonSize
                enabled: !ProgressHost.shown
                Material.foreground: Theme.action
                onClicked: view.controller.repeatOrderAction()
            }
            Button {
                objectName: "closeOrderButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: qsTr("关闭订单")
                font.pixelSize: Theme.buttonSize
                enabled: !ProgressHost.shown
                Material.foreground: Theme.failure
                onClicked: view.controller.closeOrderAction()
            }
            Button {
                objectName: "modifyOrderButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: qsTr("修改开单")
                font.pixelSize: Theme.buttonSize
                highlighted: true
                enabled: !ProgressHost.shown
                Material.accent: Theme.accent
                onClicked: view.controller.modifyOrderAction()
            }
        }
    }
}
