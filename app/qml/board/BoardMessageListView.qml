import QtQuick
import Kova

// A board's messages. Pulling down past the top starts over; reaching the end loads
// the next page (the footer says when there is no more).
ScreenView {
    id: view
    required property BoardMessageListViewController controller
    readonly property real pullDistance: 64
    rightBarText: qsTr("新增留言")
    Timer {
        id: loadMoreLater
        interval: 0
        onTriggered: view.controller.footerRefresh()
    }
    onRightBarTapped: controller.addMessageAction()

    PagedList {
        id: list
        objectName: "messageList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        topMargin: view.controller.headerRefreshing ? header.height : 0
        spacing: 10
        model: view.controller.messages
        onWidthChanged: view.controller.setLayoutWidth(width)
        Component.onCompleted: view.controller.setLayoutWidth(width)
        onDragEnded: {
            if (verticalOvershoot < -view.pullDistance)
                view.controller.headerRefresh()
            else if (verticalOvershoot > view.pullDistance)
                loadMoreLater.restart() // not inside the layout that moved the list
        }
        // The next page is asked for by itself when the reader comes within a screen of
        // the end, so that it is usually there before the end is reached.
        onContentYChanged: {
            if (count > 0 && !view.controller.noMoreData && !view.controller.headerRefreshing
                    && contentY + 2 * height > originY + contentHeight)
                loadMoreLater.restart() // not inside the layout that moved the list
        }
        onRowTapped: (row) => view.controller.selectMessage(row)
        onRowButtonTapped: (row, button) => {
            if (button === "menu")
                view.controller.menuAction(row)
            else
                view.controller.replyAction(row)
        }
        delegate: BoardCell { }
        header: Item { width: 1; height: 10 }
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
