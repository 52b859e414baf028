import QtQuick
import QtQuick.Controls.Material
import Kova

// One navigation stack: a bar with the top screen's title and a back button, and
// the screens themselves, each a view of its controller. It follows the navigator's
// pushes and pops for its own key ("layer/tab").
Item {
    id: root
    property string stackKey
    // Controllers in stack order, beside the views that draw them.
    property var controllers: []
    readonly property ViewController topController: controllers.length > 0 ? controllers[controllers.length - 1] : null
    readonly property ScreenView topView: stack.currentItem as ScreenView
    readonly property bool barHidden: topView ? topView.hidesNavigationBar : true
    readonly property bool dialogTop: topView ? topView.presentsAsDialog : false
    readonly property string leftBarText: topView ? topView.leftBarText : ""
    readonly property string rightBarText: topView ? topView.rightBarText : ""

    Connections {
        target: Navigator
        function onPushed(stackKey: string, controller: ViewController, animated: bool) {
            if (stackKey === root.stackKey)
                root.pushController(controller, animated)
        }
        function onPopped(stackKey: string, remaining: int, animated: bool) {
            if (stackKey === root.stackKey)
                root.popTo(remaining, animated)
        }
    }

    function pushController(controller: ViewController, animated: bool) {
        if (!controller)
            return
        // The view is found by the controller's C++ type; a missing one is logged there.
        const url = Views.urlFor(controller)
        if (url.length === 0)
            return
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.error("cannot load view", url, component.errorString())
            return
        }
        controllers = controllers.concat([controller])
        stack.push(component, { controller: controller, screen: controller },
                   animated && stack.depth > 0 ? StackView.PushTransition : StackView.Immediate)
    }
    function popTo(remaining: int, animated: bool) {
        if (stack.depth <= remaining)
            return
        controllers = controllers.slice(0, remaining)
        stack.pop(stack.get(remaining - 1), animated ? StackView.PopTransition : StackView.Immediate)
    }
    // The back button, Escape and Alt+Left: the screen's own left item when it has
    // one, else one screen back.
    function goBack() {
        if (leftBarText.length > 0)
            topView.leftBarTapped()
        else if (stack.depth > 1)
            Navigator.pop(true)
    }
    // Where the bar ends, in window coordinates; 0 when it is hidden.
    function barBottom(): real {
        return bar.visible ? bar.mapToItem(null, 0, bar.height).y : 0
    }

    ToolBar {
        id: bar
        visible: !root.barHidden
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: visible ? Math.round(52 * Theme.textScale) : 0
        Material.background: Theme.primary
        Material.foreground: Theme.textOnPrimary
        // No shadow: the screen below is drawn over it, so Material's would be an effect
        // over an offscreen copy of the bar that no one sees, drawn in every frame.
        Material.elevation: 0

        ToolButton {
            id: back
            objectName: "backButton"
            visible: stack.depth > 1 && root.leftBarText.length === 0
            anchors { left: parent.left; leftMargin: Theme.barMargin; verticalCenter: parent.verticalCenter }
            text: "‹"
            font.pixelSize: Theme.largeGlyphSize
            Accessible.name: qsTr("返回")
            onClicked: root.goBack()
        }
        ToolButton {
            objectName: "leftBarButton"
            visible: root.leftBarText.length > 0
            anchors { left: parent.left; leftMargin: Theme.barMargin; verticalCenter: parent.verticalCenter }
            text: root.leftBarText
            font.pixelSize: Theme.bodySize
            onClicked: root.goBack()
        }
        ToolButton {
            objectName: "rightBarButton"
            visible: root.rightBarText.length > 0
            // Over a wait that leaves the bar usable, only Back is.
            enabled: !ProgressHost.shown
            anchors { right: parent.right; rightMargin: Theme.barMargin; verticalCenter: parent.verticalCenter }
            text: root.rightBarText
            font.pixelSize: Theme.bodySize
            onClicked: root.topView.rightBarTapped()
        }
        Label {
            objectName: "navigationTitle"
            anchors.centerIn: parent
            width: parent.width - 2 * 88
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.topController ? root.topController.title : ""
            font.pixelSize: Theme.titleSize
            font.bold: true
            color: Theme.textOnPrimary
        }
    }

    StackView {
        id: stack
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
    }
}
