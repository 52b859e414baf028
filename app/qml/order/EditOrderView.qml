import QtQuick
import QtQuick.Layouts
import Kova

// One order as labelled values: editable rows, copies and save for a cart order,
// read-only for a placed line.
ScreenView {
    id: view
    required property EditOrderViewController controller
    leftBarText: controller.saveShown ? qsTr("取消") : ""
    onLeftBarTapped: controller.close()

    Flickable {
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.visible ? footer.top : parent.bottom }
        contentHeight: sections.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: sections
            anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 12 }
            spacing: 14

            RowList {
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                fitsContent: true
                model: view.controller.rows
                onRowTapped: (row) => view.controller.selectRow(row)
                delegate: FormRow {
                    required property int index
                    required property string name
                    required property string value
                    required property bool tappable
                    objectName: "infoRow_" + index
                    width: ListView.view.width
                    caption: name
                    valueText: value
                    isTappable: tappable
                    last: index === ListView.view.count - 1
                    onClicked: (ListView.view as RowList).rowTapped(index)
                }
            }

            Column {
                Layout.fillWidth: true
                visible: view.controller.saveShown
                FormRow {
                    objectName: "copyOrderRow"
                    width: sections.width
                    caption: qsTr("複製訂單")
                    valueText: view.controller.copyCountShown ? "" : qsTr("選擇份數")
                    isFilled: false
                    isTappable: true
                    last: !copyCount.visible
                    onClicked: view.controller.copyOrderAction()
                }
                FormRow {
                    id: copyCount
                    objectName: "copyCountRow"
                    width: sections.width
                    visible: view.controller.copyCountShown
                    caption: ""
                    valueText: view.controller.copyCountText
                    last: true
                }
            }
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: view.controller.saveShown
        height: 76
        color: Theme.card
        PrimaryButton {
            objectName: "saveButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("儲存")
            onClicked: view.controller.saveEditAction()
        }
    }
}
