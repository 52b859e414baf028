import QtQuick
import Kova

// The tab bar's own screen: its tabs are drawn by the presented layer.
ScreenView {
    required property TabbarViewController controller
    hidesNavigationBar: true
}
