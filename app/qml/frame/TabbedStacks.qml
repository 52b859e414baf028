import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Tab bar at the bottom, one navigation stack per tab; each keeps its place while
// another tab shows. The navigator decides which tab shows; the bar follows it.
Item {
    id: root
    property int layerIndex
    // One entry per tab: its stack key, root controller, title and icons.
    property var tabs: []

    function setTabs(roots: list<QtObject>, titles: list<string>, icons: list<string>,
                     selectedIcons: list<string>) {
        const made = []
        for (let i = 0; i < roots.length; ++i)
            made.push({ key: layerIndex + "/" + i, root: roots[i], title: titles[i],
                        icon: icons[i], selectedIcon: selectedIcons[i] })
        tabs = made
    }
    function currentStack(): NavStack {
        return stacks.itemAt(pages.currentIndex) as NavStack
    }

    StackLayout {
        id: pages
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: tabBar.top }
        currentIndex: Math.max(0, Navigator.currentTab)
        Repeater {
            id: stacks
            model: root.tabs
            NavStack {
                required property var modelData
                stackKey: modelData.key
                Component.onCompleted: pushController(modelData.root as ViewController, false)
            }
        }
    }

    TabBar {
        id: tabBar
        objectName: "tabBar"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: Math.max(0, Navigator.currentTab)
        Material.background: Theme.bar
        Material.accent: Theme.action
        Repeater {
            model: root.tabs
            TabButton {
                id: tab
                required property int index
                required property var modelData
                readonly property bool selected: TabBar.tabBar.currentIndex === index
                objectName: "tab_" + index
                text: modelData.title
                display: AbstractButton.TextUnderIcon
                icon.source: "qrc:/qt/qml/Kova/icons/" + (selected ? modelData.selectedIcon : modelData.icon) + ".svg"
                icon.color: selected ? Theme.action : Theme.secondaryText
                font.pixelSize: Theme.captionSize
                // A tap moves the bar's own index; it follows the navigator again at once.
                onClicked: {
                    Navigator.switchTab(index)
                    tab.TabBar.tabBar.currentIndex = Qt.binding(() => Math.max(0, Navigator.currentTab))
                }
            }
        }
    }
}
