import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Tab bar at the bottom, one navigation stack per tab.
Item {
    id: root
    property int layerIndex
    property int model: 0
    property var roots: []
    property var titles: []
    property var icons: []
    property var selectedIcons: []

    StackLayout {
        id: pages
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: tabBar.top }
        currentIndex: Math.max(0, navigator.currentTab)
        Repeater {
            model: root.model
            NavStack {
                stackKey: root.layerIndex + "/" + index
                Component.onCompleted: pushController(root.roots[index], false)
            }
        }
    }

    TabBar {
        id: tabBar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: Math.max(0, navigator.currentTab)
        Material.background: "white"
        Material.accent: Theme.primary
        Repeater {
            model: root.model
            TabButton {
                readonly property bool selected: TabBar.tabBar.currentIndex === index
                text: root.titles[index]
                display: AbstractButton.TextUnderIcon
                icon.source: "qrc:/qt/qml/Kova/icons/" + (selected ? root.selectedIcons[index] : root.icons[index]) + ".svg"
                icon.color: selected ? Theme.primary : Theme.secondaryText
                font.pixelSize: 11
                onClicked: navigator.switchTab(index)
            }
        }
    }
}
