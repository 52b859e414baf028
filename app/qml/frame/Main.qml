import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// The window: layers of navigation stacks driven by the navigator, with the shared
// alert, picker and progress overlays above them.
ApplicationWindow {
    id: window
    // A phone's size, but never larger than the screen it opens on (a small laptop
    // screen is shorter than 844); 0 where the platform reports no screen.
    width: Screen.desktopAvailableWidth > 0 ? Math.min(390, Screen.desktopAvailableWidth) : 390
    height: Screen.desktopAvailableHeight > 0
            ? Math.min(844, Math.floor(Screen.desktopAvailableHeight * 0.9)) : 844
    visible: true
    title: qsTr("科瓦水泥 電子下單")
    color: Theme.background

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    Material.foreground: Theme.text

    property var layers: ({})     // layer index -> PresentedLayer

    Connections {
        target: Navigator
        function onLayerPresented(layer: int, root: ViewController, crossFade: bool) {
            const item = window.layerComponent().createObject(layerArea, {
                layerIndex: layer, rootController: root, crossFade: crossFade }) as PresentedLayer
            window.layers[layer] = item
            if (item)
                item.coveringChanged.connect(window.restack)
        }
        function onLayerDismissed(layer: int) {
            const item = window.layers[layer] as PresentedLayer
            delete window.layers[layer]
            if (item)
                item.leave()
            window.restack()
        }
        function onRightPanelOpening(panel: ViewController, width: int) {
            sidePanel.width = Math.min(width, window.width)
            sidePanel.controller = panel
            sidePanel.closingByNavigator = false
            sidePanel.showView(panel)
            if (!sidePanel.dragOpening)
                sidePanel.open()
        }
        function onRightPanelClosing() {
            sidePanel.closingByNavigator = true
            sidePanel.close()
        }
        function onTabsSet(layer: int, roots: list<QtObject>, titles: list<string>,
                           icons: list<string>, selectedIcons: list<string>) {
            const item = window.layers[layer] as PresentedLayer
            if (item)
                item.showTabs(roots, titles, icons, selectedIcons)
        }
    }

    // Only what a person can see is drawn: the layers beneath the top opaque one, and
    // the base stack, are hidden until it leaves.
    function restack() {
        let covered = false
        const indices = Object.keys(window.layers).map(Number).sort((a, b) => b - a)
        for (const index of indices) {
            const item = window.layers[index] as PresentedLayer
            if (!item)
                continue
            item.visible = !covered
            covered = covered || item.covering
        }
        baseStack.visible = !covered
        // What had the keyboard may be covered now, or gone.
        settleLater.restart()
    }

    // The stack a person sees: the top layer's, or its current tab's.
    function visibleStack(): NavStack {
        const key = Navigator.visibleStackKey()
        const layer = Number(key.split("/")[0])
        if (layer === 0)
            return baseStack
        const item = window.layers[layer] as PresentedLayer
        return item ? item.visibleStack() : null
    }

    // Escape and Alt+Left answer what is in front: the alert, the picker, the side
    // panel, then the screen's back. Nothing while a request runs, unless the wait
    // allows Back (a screen waiting for a list it reads).
    function goBack() {
        if (AlertHost.visible)
            AlertHost.escape()
        else if (PickerHost.visible)
            PickerHost.cancel()
        else if (PhotoPickerHost.visible)
            PhotoPickerHost.cancel()
        else if (CameraHost.visible)
            CameraHost.cancel()
        else if (ProgressHost.shown && !ProgressHost.backAllowed)
            return
        else if (sidePanel.visible)
            sidePanel.close()
        else {
            const stack = visibleStack()
            if (stack)
                stack.goBack()
        }
    }
    // The keyboard is never left with nothing: when the item that had it goes (a layer
    // dismissed or covered, a screen popped, an overlay closed), the screen a person sees
    // takes it, and within that screen the control it last gave it to.
    function keyboardIsIdle(): bool {
        const focused = window.activeFocusItem
        return !focused || !focused.parent || focused === window.contentItem || !focused.visible
                || !focused.enabled
    }
    function settleKeyboard() {
        if (!keyboardIsIdle() || AlertHost.visible || PickerHost.visible
                || PhotoPickerHost.visible || CameraHost.visible)
            return
        if (sidePanel.opened && sidePanel.view) {
            sidePanel.view.forceActiveFocus()
            return
        }
        const stack = visibleStack()
        if (stack && stack.topView)
            stack.topView.forceActiveFocus()
    }
    // Settled once the change that moved the keyboard is over.
    Timer {
        id: settleLater
        interval: 0
        onTriggered: window.settleKeyboard()
    }
    onActiveFocusItemChanged: if (keyboardIsIdle()) settleLater.restart()
    Connections {
        target: Navigator
        function onPushed() { settleLater.restart() }
        function onPopped() { settleLater.restart() }
        function onLayerDismissed() { settleLater.restart() }
        function onCurrentTabChanged() { settleLater.restart() }
        function onRightPanelClosing() { settleLater.restart() }
    }

    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        context: Qt.ApplicationShortcut
        onActivated: window.goBack()
    }

    Item {
        id: layerArea
        anchors.fill: parent

        NavStack {
            id: baseStack
            anchors.fill: parent
            stackKey: "0/-1"
        }
    }

    // Presented layers, tabs included, are made from their file when the first one is
    // presented: the login screen, shown first, needs none of them.
    property Component presentedLayer: null
    function layerComponent(): Component {
        if (!presentedLayer)
            presentedLayer = Qt.createComponent("PresentedLayer.qml")
        return presentedLayer
    }

    // Beside an open side panel: the screens take no taps, a tap closes the panel.
    MouseArea {
        objectName: "sidePanelShield"
        anchors.fill: parent
        visible: sidePanel.visible
        onClicked: Navigator.closeRightPanel()
    }

    // The right-hand side panel of the screen on top (the order cart of contract orders).
    Drawer {
        id: sidePanel
        property ViewController controller: null
        property bool closingByNavigator: false
        // A finger pulling the panel in from the edge: the navigator is told, and the
        // panel follows the finger instead of opening at once.
        property bool dragOpening: false
        edge: Qt.RightEdge
        width: Math.min(300, window.width)
        height: window.height
        // The edge opens the panel of the screen on top, when it has one. An open panel
        // leaves horizontal drags to its rows (swipe to delete); a tap beside it, its
        // close button or Escape close it.
        interactive: !opened && (controller !== null || Navigator.rightPanelAvailable)
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        // An open panel takes no drags (see above), so a tap beside it is caught by the
        // shield under it rather than by the drawer.
        modal: false
        dim: true
        Overlay.modeless: Rectangle { color: Theme.scrim }
        onAboutToShow: {
            if (controller !== null)
                return
            dragOpening = true
            Navigator.openRightPanel()
            dragOpening = false
            if (controller === null)
                close()
        }
        onOpened: Navigator.rightPanelTransitionFinished()
        onAboutToHide: if (!closingByNavigator) Navigator.closeRightPanel()
        onClosed: {
            Navigator.rightPanelTransitionFinished()
            controller = null
            if (view)
                view.destroy()
            view = null
        }
        property Item view: null
        function showView(panel: ViewController) {
            if (view)
                view.destroy()
            const url = Views.urlFor(panel)
            if (url.length === 0)
                return
            const component = Qt.createComponent(url)
            if (component.status !== Component.Ready) {
                console.error("cannot load view", url, component.errorString())
                return
            }
            view = component.createObject(sidePanel.contentItem, { controller: panel, screen: panel,
                                                                  width: sidePanel.width, height: sidePanel.height })
        }
    }

    // Overlays are made when first needed and kept, from their files: the first frame
    // needs none of them, nor their types.
    Loader {
        anchors.fill: parent
        z: 950
        active: PickerHost.visible || status === Loader.Ready
        source: "PickerOverlay.qml"
    }

    Loader {
        anchors.fill: parent
        z: 940
        active: PhotoPickerHost.visible || status === Loader.Ready
        source: "PhotoPickerOverlay.qml"
    }

    // Made afresh each time: the preview goes with the camera when it closes. Named by
    // its file, so the camera's modules load when a photo is first taken, not at start.
    Loader {
        anchors.fill: parent
        z: 945
        active: CameraHost.visible
        source: "CameraOverlay.qml"
    }

    Loader {
        id: progressOverlay
        anchors.fill: parent
        z: 900
        active: ProgressHost.shown || status === Loader.Ready
        source: "ProgressOverlay.qml"
    }
    // A wait that allows Back leaves the navigation bar of the screen in front usable.
    Binding {
        when: progressOverlay.item !== null
        target: progressOverlay.item
        property: "topClearance"
        value: {
            if (!ProgressHost.shown || !ProgressHost.backAllowed)
                return 0
            const stack = window.visibleStack()
            return stack ? stack.barBottom() : 0
        }
    }

    Loader {
        anchors.fill: parent
        z: 1000
        active: AlertHost.visible || status === Loader.Ready
        source: "AlertOverlay.qml"
    }
}
