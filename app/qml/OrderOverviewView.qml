import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Order overview: three categories with their counts, the chosen one listed below.
Rectangle {
    id: view
    property var controller
    color: Theme.background

    RowLayout {
        id: categories
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72
        spacing: 0
        Repeater {
            model: view.controller ? view.controller.categories : null
            Rectangle {
                objectName: "orderTypeView_" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: Theme.card
                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 2
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: model.typeName
                        color: model.selected ? Theme.primary : Theme.secondaryText
                        font.pixelSize: 15
                        font.bold: model.selected
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: model.count
                        color: model.selected ? Theme.accent : Theme.secondaryText
                        font.pixelSize: 20
                        font.bold: true
                    }
                }
                Rectangle {
                    // the selection marker
                    visible: model.selected
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: 3
                    color: Theme.accent
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.controller.gotoTypeAction(model.tag)
                }
            }
        }
    }

    ListView {
        anchors { left: parent.left; right: parent.right; top: categories.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: view.controller ? view.controller.activeRows : null
        delegate: ItemDelegate {
            width: ListView.view.width
            height: 50
            leftPadding: 16
            text: model.text
            font.pixelSize: 16
            background: Rectangle {
                color: Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
            }
        }
    }
}
