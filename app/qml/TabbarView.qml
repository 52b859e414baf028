import QtQuick

// The tab bar's own screen: its tabs are drawn by the presented layer.
Item {
    property var controller
    property bool hidesNavigationBar: true
}
