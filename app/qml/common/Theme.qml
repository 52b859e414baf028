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
    // Order lines as SAP answered them, and the order-query button.
    readonly property color linePlaced: "#4381d6"
    readonly property color lineRefused: "#ec3c1a"
    readonly property color orderQuery: "#008f00"
    // The squares of the grid menu, in turn.
    readonly property color gridFirst: "#3f7fbf"
    readonly property color gridSecond: "#e07a1f"
    readonly property color gridThird: "#4a9a5b"
}
