pragma Singleton
import QtQuick

QtObject {
    readonly property color primary: "#1d3f5e"
    readonly property color primaryDark: "#142c42"
    readonly property color accent: "#e07a1f"
    readonly property color background: "#f2f3f5"
    readonly property color card: "#ffffff"
    readonly property color text: "#1f2328"
    readonly property color secondaryText: "#6a737d"
    readonly property color separator: "#d9dce1"
    readonly property color success: "#2e7d32"
    readonly property color failure: "#c62828"
}
