import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A layer presented over the ones beneath: either one stack, or tabs of stacks.
Rectangle {
    id: layer
    property int layerIndex
    property var rootController
    property bool tabbed: false
    property bool crossFade: true
    // Dialog-like screens show over a dim of the layers beneath and fade in.
    readonly property bool dialog: !tabbed && single.item ? single.item.dialogTop : false
    readonly property bool slides: !crossFade && !dialog
    anchors.fill: parent
    color: dialog ? "#66000000" : Theme.background
    opacity: slides ? 1 : 0
    transform: Translate { id: shift }

    Component.onCompleted: {
        // The single stack's root is pushed here, once the layer's properties are set.
        if (single.item && !layer.tabbed) single.item.pushController(layer.rootController, false)
        slides ? slideIn.start() : appear.start()
    }

    // Modal screens slide up from the bottom edge and leave the same way.
    NumberAnimation {
        id: slideIn
        target: shift; property: "y"
        from: layer.height; to: 0; duration: 280
        easing.type: Easing.OutCubic
        onFinished: navigator.transitionFinished(layer.layerIndex)
    }
    NumberAnimation {
        id: slideOut
        target: shift; property: "y"
        to: layer.height; duration: 220
        easing.type: Easing.InCubic
        onFinished: layer.destroy()
    }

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
    function leave() { slides ? slideOut.start() : disappear.start() }

    function showTabs(roots, titles, icons, selectedIcons) {
        single.active = false
        tabs.titles = titles
        tabs.icons = icons
        tabs.selectedIcons = selectedIcons
        tabs.roots = roots
        tabs.model = roots.length
        layer.tabbed = true
    }

    // Plain presentation: one stack whose root is the presented screen.
    Loader {
        id: single
        anchors.fill: parent
        active: true
        sourceComponent: NavStack {
            stackKey: layer.layerIndex + "/-1"
        }
    }

    TabbedStacks {
        id: tabs
        anchors.fill: parent
        visible: layer.tabbed
        layerIndex: layer.layerIndex
    }
}
