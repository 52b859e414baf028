import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The window: layers of navigation stacks driven by the navigator, with the shared
// alert and progress overlays above them.
ApplicationWindow {
    id: window
    width: 390
    height: 844
    visible: true
    title: "Kova Order"
    color: Theme.background

    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent

    property var stacks: ({})     // "layer/tab" -> NavStack
    property var layers: ({})     // layer index -> layer item

    function registerStack(key, stack) { stacks[key] = stack }
    function unregisterStack(key, stack) { if (stacks[key] === stack) delete stacks[key] }

    Connections {
        target: navigator
        function onPushed(stackKey, controller, animated) {
            const stack = window.stacks[stackKey]
            if (stack) stack.pushController(controller, animated)
        }
        function onPopped(stackKey, remaining, animated) {
            const stack = window.stacks[stackKey]
            if (stack) stack.popTo(remaining, animated)
        }
        function onLayerPresented(layer, root, crossFade) {
            const item = layerComponent.createObject(layerArea, { layerIndex: layer, rootController: root, crossFade: crossFade })
            window.layers[layer] = item
        }
        function onLayerDismissed(layer) {
            const item = window.layers[layer]
            delete window.layers[layer]
            if (item) item.leave()
        }
        function onRightPanelOpening(panel, width) {
            sidePanel.width = Math.min(width, window.width)
            sidePanel.controller = panel
            sidePanel.closingByNavigator = false
            sidePanel.open()
        }
        function onRightPanelClosing() {
            sidePanel.closingByNavigator = true
            sidePanel.close()
        }
        function onTabsSet(layer, roots, titles, icons, selectedIcons) {
            const item = window.layers[layer]
            if (item) item.showTabs(roots, titles, icons, selectedIcons)
        }
    }

    Item {
        id: layerArea
        anchors.fill: parent

        NavStack {
            anchors.fill: parent
            stackKey: "0/-1"
        }
    }

    Component {
        id: layerComponent
        PresentedLayer { }
    }

    // The right-hand side panel of the screen on top (the order cart of contract orders).
    Drawer {
        id: sidePanel
        property var controller: null
        property bool closingByNavigator: false
        edge: Qt.RightEdge
        height: window.height
        // Only an open panel reacts to swipes and taps beside it: the edge never opens
        // one behind the navigator's back.
        interactive: controller !== null
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onOpened: navigator.rightPanelTransitionFinished()
        onAboutToHide: if (!closingByNavigator) navigator.closeRightPanel()
        onClosed: { navigator.rightPanelTransitionFinished(); controller = null }
        Loader {
            anchors.fill: parent
            active: sidePanel.controller !== null
            source: sidePanel.controller ? "qrc:/qt/qml/Kova/" + sidePanel.controller.viewName + ".qml" : ""
            onLoaded: item.controller = sidePanel.controller
        }
    }

    // Overlays are made when first needed and kept: the first frame needs none of them.
    Loader {
        anchors.fill: parent
        z: 950
        active: pickerHost.visible || status === Loader.Ready
        sourceComponent: PickerOverlay { }
    }

    // Swallows every touch while a request runs, without dimming.
    MouseArea {
        anchors.fill: parent
        visible: progressHost.shown
        z: 900
        hoverEnabled: true
        preventStealing: true
        Loader {
            anchors.centerIn: parent
            active: progressHost.shown || status === Loader.Ready
            // On a small card so it shows on dark and light screens alike.
            sourceComponent: Rectangle {
                width: 72
                height: 72
                radius: 14
                color: "#f2ffffff"
                BusyIndicator {
                    anchors.centerIn: parent
                    running: progressHost.shown
                    Material.accent: Theme.primary
                }
            }
        }
    }

    Loader {
        anchors.fill: parent
        z: 1000
        active: alertHost.visible || status === Loader.Ready
        sourceComponent: AlertOverlay { }
    }
}
