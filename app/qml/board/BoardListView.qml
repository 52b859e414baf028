import QtQuick
import QtQuick.Controls
import Kova

// The board tab: one row per board; pulling down past the top reloads the list.
ScreenView {
    id: view
    required property BoardListViewController controller
    readonly property real pullDistance: 64

    RowList {
        id: list
        objectName: "boardList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        topMargin: view.controller.headerRefreshing ? header.height : 0
        model: view.controller.boards
        onDragEnded: if (verticalOvershoot < -view.pullDistance) view.controller.headerRefresh()
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string boardName
            objectName: "boardRow_" + index
            focusPolicy: Qt.StrongFocus
            width: ListView.view.width
            height: 56
            text: row.boardName
            font.pixelSize: Theme.titleSize
            leftPadding: 16
            rightPadding: 40
            onClicked: (ListView.view as RowList).rowTapped(row.index)
            Label {
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: "›"
                font.pixelSize: Theme.glyphSize
                color: Theme.secondaryText
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                height: 1
                color: Theme.separator
            }
        }
    }

    PullDownHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        refreshing: view.controller.headerRefreshing
        overshoot: list.verticalOvershoot
        pullDistance: view.pullDistance
    }
}
