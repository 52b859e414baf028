import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// Order overview: three categories with their counts, the chosen one listed below.
ScreenView {
    id: view
    required property OrderOverviewViewController controller

    RowList {
        id: categories
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72
        orientation: ListView.Horizontal
        interactive: false
        model: view.controller.categories
        // Categories report their button's tag.
        onRowTapped: (tag) => view.controller.gotoTypeAction(tag)
        delegate: Rectangle {
            id: category
            required property int index
            required property string typeName
            required property string count
            required property bool selected
            required property int tag
            objectName: "orderTypeView_" + index
            width: ListView.view.width / Math.max(1, ListView.view.count)
            height: ListView.view.height
            color: Theme.card
            activeFocusOnTab: true
            Keys.onReturnPressed: (category.ListView.view as RowList).rowTapped(category.tag)
            Keys.onEnterPressed: (category.ListView.view as RowList).rowTapped(category.tag)
            Keys.onSpacePressed: (category.ListView.view as RowList).rowTapped(category.tag)
            border.width: activeFocus ? 2 : 0
            border.color: Theme.accent
            Accessible.role: Accessible.PageTab
            Accessible.name: category.typeName + " " + category.count
            Accessible.checkable: true
            Accessible.checked: category.selected
            Accessible.focusable: true
            Accessible.onPressAction: (category.ListView.view as RowList).rowTapped(category.tag)
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 2
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: category.typeName
                    color: category.selected ? Theme.action : Theme.secondaryText
                    font.pixelSize: Theme.detailSize
                    font.bold: category.selected
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: category.count
                    color: category.selected ? Theme.accent : Theme.secondaryText
                    font.pixelSize: Theme.headlineSize
                    font.bold: true
                }
            }
            Rectangle {
                // the selection marker
                visible: category.selected
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 3
                color: Theme.accent
            }
            TapHandler {
                onTapped: (category.ListView.view as RowList).rowTapped(category.tag)
            }
        }
    }

    ListView {
        anchors { left: parent.left; right: parent.right; top: categories.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: view.controller.activeRows
        delegate: ItemDelegate {
            id: line
            required property string sample
            width: ListView.view.width
            text: sample
            height: 50
            leftPadding: 16
            font.pixelSize: Theme.bodySize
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
