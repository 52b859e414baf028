import QtQuick
import Kova

// One message above its replies, and the compose area for a new reply. The user's own
// replies carry a menu to delete them.
ScreenView {
    id: view
    required property BoardMessageReplyListViewController controller
    readonly property real pullDistance: 64
    // Once the new rows are laid out.
    Timer {
        id: showEndLater
        interval: 0
        onTriggered: list.positionViewAtEnd()
    }

    Connections {
        target: view.controller.compose
        function onFocusRequested() { composeBar.focusText() }
    }
    Connections {
        target: view.controller
        function onScrollToEndRequested() { showEndLater.restart() }
    }

    RowList {
        id: list
        objectName: "replyList"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: composeBar.top }
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        topMargin: view.controller.headerRefreshing ? header.height : 0
        spacing: 8
        model: view.controller.messages
        onWidthChanged: view.controller.setLayoutWidth(width)
        Component.onCompleted: view.controller.setLayoutWidth(width)
        onDragEnded: if (verticalOvershoot < -view.pullDistance) view.controller.headerRefresh()
        onRowButtonTapped: (row, button) => {
            if (button === "menu")
                view.controller.menuAction(row)
            else
                view.controller.replyAction()
        }
        delegate: BoardCell { objectName: isReply ? "replyCell_" + index : "replyMessageCell" }
        header: Item { width: 1; height: 10 }
        footer: Item { width: 1; height: 10 }
    }

    PullDownHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        refreshing: view.controller.headerRefreshing
        overshoot: list.verticalOvershoot
        pullDistance: view.pullDistance
    }

    ComposeBar {
        id: composeBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        compose: view.controller.compose
        onSendTapped: view.controller.sendAction()
    }
}
