import QtQuick
import QtQuick.Controls
import Kova

// Past notices, newest first. Pulling down past the top refreshes the list; pulling
// up past the end (or tapping the footer) loads the next page.
ScreenView {
    id: view
    required property PushListViewController controller
    // How far past an edge a pull must go before letting go does something.
    readonly property real pullDistance: 64

    PagedList {
        id: list
        objectName: "pushList"
        anchors.fill: parent
        clip: true
        interactive: true
        boundsBehavior: Flickable.DragOverBounds
        // While refreshing, the header stays in sight above the first notice.
        topMargin: view.controller.headerRefreshing ? header.height : 0
        spacing: 8
        model: view.controller.notices
        onDragEnded: {
            if (verticalOvershoot < -view.pullDistance)
                view.controller.headerRefresh()
            else if (verticalOvershoot > view.pullDistance)
                view.controller.footerRefresh()
        }
        delegate: Rectangle {
            id: cell
            required property int index
            required property string time
            required property string title
            objectName: "pushCell_" + index
            x: 12
            width: ListView.view.width - 24
            height: content.implicitHeight + 24
            radius: 10
            color: Theme.card
            Column {
                id: content
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
                spacing: 6
                Label {
                    objectName: "timeLabel"
                    width: parent.width
                    text: cell.time
                    color: Theme.secondaryText
                    font.pixelSize: Theme.captionSize
                }
                Label {
                    objectName: "contentTextView"
                    width: parent.width
                    text: cell.title
                    color: Theme.text
                    font.pixelSize: Theme.titleSize
                    wrapMode: Text.Wrap
                }
            }
        }
        header: Item { width: 1; height: 8 }
        footerText: view.controller.footerText
        onFooterTapped: view.controller.footerRefresh()
    }

    // The pull-down header, shown above the list while it is pulled or refreshing.
    Rectangle {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        color: Theme.background
        visible: view.controller.headerRefreshing || list.verticalOvershoot < 0
        Row {
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                visible: view.controller.headerRefreshing
                running: visible
                width: 24
                height: 24
            }
            Label {
                objectName: "pushListHeader"
                anchors.verticalCenter: parent.verticalCenter
                text: view.controller.headerRefreshing ? qsTr("更新資料中")
                      : list.verticalOvershoot < -view.pullDistance ? qsTr("放開開始更新")
                      : qsTr("下滑更新資料")
                color: Theme.secondaryText
                font.pixelSize: Theme.detailSize
            }
        }
    }
}
