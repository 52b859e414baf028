import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A layer presented over the ones beneath: either one stack, or tabs of stacks.
Rectangle {
    id: layer
    property int layerIndex
    property var rootController
    property bool tabbed: false
    anchors.fill: parent
    color: Theme.background
    opacity: 0

    Component.onCompleted: appear.start()

    NumberAnimation on opacity {
        id: appear
        running: false
        from: 0; to: 1; duration: 250
        onFinished: navigator.transitionFinished(layer.layerIndex)
    }
    NumberAnimation on opacity {
        id: disappear
        running: false
        to: 0; duration: 200
        onFinished: layer.destroy()
    }
    function leave() { disappear.start() }

    function showTabs(roots, titles, icons, selectedIcons) {
        single.active = false
        tabs.model = roots.length
        tabs.titles = titles
        tabs.icons = icons
        tabs.selectedIcons = selectedIcons
        tabs.roots = roots
        layer.tabbed = true
    }

    // Plain presentation: one stack whose root is the presented screen.
    Loader {
        id: single
        anchors.fill: parent
        active: true
        sourceComponent: NavStack {
            stackKey: layer.layerIndex + "/-1"
            Component.onCompleted: pushController(layer.rootController, false)
        }
    }

    TabbedStacks {
        id: tabs
        anchors.fill: parent
        visible: layer.tabbed
        layerIndex: layer.layerIndex
    }
}
