import QtQuick
import QtQuick.Controls
import Kova

// Past notices, newest first. Pulling down past the top refreshes the list; pulling
// up past the end (or tapping the footer) loads the next page, and so does coming near
// the end by the wheel or the keys.
ScreenView {
    id: view
    required property PushListViewController controller
    // How far past an edge a pull must go before letting go does something.
    readonly property real pullDistance: 64
    Timer {
        id: loadMoreLater
        interval: 0
        onTriggered: view.controller.endApproached()
    }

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
        // Within a screen of the end by the wheel, the next page is asked for, as the
        // board does; a finger's movement keeps its pull-up rule above, and the list's
        // own layout moving it asks nothing. The controller asks only while there is more.
        property bool fingerMoved: false
        onDraggingVerticallyChanged: if (draggingVertically) fingerMoved = true
        onMovementEnded: fingerMoved = false
        onContentYChanged: {
            if (count > 0 && flickingVertically && !fingerMoved
                    && contentY + 2 * height > originY + contentHeight)
                loadMoreLater.restart() // not inside the layout that moved the list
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
                    objectName: "contentText"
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

    PullDownHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        refreshing: view.controller.headerRefreshing
        overshoot: list.verticalOvershoot
        pullDistance: view.pullDistance
    }
}
