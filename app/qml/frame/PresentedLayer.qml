import QtQuick
import Kova

// A layer presented over the ones beneath: either one stack, or tabs of stacks.
Rectangle {
    id: layer
    property int layerIndex
    property ViewController rootController
    property bool tabbed: false
    property bool crossFade: true
    // Dialog-like screens show over a dim of the layers beneath and fade in.
    readonly property bool dialog: !tabbed && single.dialogTop
    readonly property bool slides: !crossFade && !dialog
    // Once in place, an opaque layer hides everything beneath it: the window need not
    // draw screens no one can see. Dialogs leave them showing, and so does a layer on
    // its way in or out.
    readonly property bool covering: inPlace && !dialog
    property bool inPlace: false
    anchors.fill: parent
    // In place and opaque, the screens cover it all and the window beneath is of the same
    // colour: it draws nothing then, rather than a whole window the screens hide.
    color: dialog ? Theme.scrim : covering ? "transparent" : Theme.background
    opacity: slides ? 1 : 0
    transform: Translate { id: shift }

    Component.onCompleted: {
        // The single stack's root is pushed here, once the layer's properties are set.
        if (!layer.tabbed)
            single.pushController(layer.rootController, false)
        slides ? slideIn.start() : appear.start()
    }

    // Modal screens slide up from the bottom edge and leave the same way.
    NumberAnimation {
        id: slideIn
        target: shift; property: "y"
        from: layer.height; to: 0; duration: 280
        easing.type: Easing.OutCubic
        onFinished: layer.arrived()
    }
    NumberAnimation {
        id: slideOut
        target: shift; property: "y"
        to: layer.height; duration: 220
        easing.type: Easing.InCubic
        onFinished: layer.destroy()
    }

    NumberAnimation {
        id: appear
        target: layer; property: "opacity"
        from: 0; to: 1; duration: 250
        onFinished: layer.arrived()
    }
    NumberAnimation {
        id: disappear
        target: layer; property: "opacity"
        to: 0; duration: 200
        onFinished: layer.destroy()
    }
    // A layer on its way out takes no more taps: they reach the screen it uncovers.
    function arrived() {
        inPlace = true
        Navigator.transitionFinished(layerIndex)
    }
    function leave() {
        inPlace = false
        enabled = false
        slides ? slideOut.start() : disappear.start()
    }

    function showTabs(roots: list<QtObject>, titles: list<string>, icons: list<string>,
                      selectedIcons: list<string>) {
        tabs.setTabs(roots, titles, icons, selectedIcons)
        layer.tabbed = true
    }
    function visibleStack(): NavStack {
        return layer.tabbed ? tabs.currentStack() : single
    }

    // Plain presentation: one stack whose root is the presented screen.
    NavStack {
        id: single
        anchors.fill: parent
        visible: !layer.tabbed
        stackKey: layer.layerIndex + "/-1"
    }

    TabbedStacks {
        id: tabs
        anchors.fill: parent
        visible: layer.tabbed
        layerIndex: layer.layerIndex
    }
}
