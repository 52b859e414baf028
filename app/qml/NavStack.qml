import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// One navigation stack: a bar with the top screen's title and a back button, and
// the screens themselves, each a view of its controller.
Item {
    id: root
    property string stackKey
    readonly property var topController: stack.currentItem ? stack.currentItem.controller : null
    readonly property bool barHidden: stack.currentItem ? !!stack.currentItem.hidesNavigationBar : true
    readonly property bool dialogTop: stack.currentItem ? !!stack.currentItem.presentsAsDialog : false
    // A view may put its own items into the bar: leftBarText/leftBarAction() replace
    // the back button, rightBarText/rightBarAction() add one on the right.
    readonly property string leftBarText: stack.currentItem && stack.currentItem.leftBarText ? stack.currentItem.leftBarText : ""
    readonly property string rightBarText: stack.currentItem && stack.currentItem.rightBarText ? stack.currentItem.rightBarText : ""

    Component.onCompleted: window.registerStack(stackKey, root)
    Component.onDestruction: window.unregisterStack(stackKey, root)

    function pushController(controller, animated) {
        if (!controller) return
        const component = Qt.createComponent("qrc:/qt/qml/Kova/" + controller.viewName + ".qml")
        if (component.status !== Component.Ready) {
            console.warn("cannot load view", controller.viewName, component.errorString())
            return
        }
        stack.push(component, { controller: controller },
                   animated && stack.depth > 0 ? StackView.PushTransition : StackView.Immediate)
    }
    function popTo(remaining, animated) {
        if (stack.depth <= remaining) return
        stack.pop(stack.get(remaining - 1), animated ? StackView.PopTransition : StackView.Immediate)
    }

    ToolBar {
        id: bar
        visible: !root.barHidden
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? 52 : 0
        Material.background: Theme.primary
        Material.foreground: "white"

        ToolButton {
            id: back
            objectName: "backButton"
            visible: stack.depth > 1 && root.leftBarText.length === 0
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            text: "‹"
            font.pixelSize: 30
            onClicked: navigator.pop(true)
        }
        ToolButton {
            objectName: "leftBarButton"
            visible: root.leftBarText.length > 0
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            text: root.leftBarText
            font.pixelSize: 16
            onClicked: stack.currentItem.leftBarAction()
        }
        ToolButton {
            objectName: "rightBarButton"
            visible: root.rightBarText.length > 0
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: root.rightBarText
            font.pixelSize: 16
            onClicked: stack.currentItem.rightBarAction()
        }
        Label {
            anchors.centerIn: parent
            width: parent.width - 2 * 88
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.topController ? root.topController.title : ""
            font.pixelSize: 18
            font.bold: true
            color: "white"
        }
    }

    StackView {
        id: stack
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
    }
}
