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

    // Type scale, in pixels. Views name a role, so one change here resizes the app.
    readonly property int captionSize: 12    // dates, counts, tab labels
    readonly property int detailSize: 14     // a row's second line, hints, messages
    readonly property int bodySize: 16       // values, fields, plain text
    readonly property int titleSize: 17      // row, alert and screen titles
    readonly property int buttonSize: 17     // the words on buttons
    readonly property int headlineSize: 22   // totals, headings, the welcome
    readonly property int glyphSize: 22      // the row marks: ›, ⋯, ✓
    readonly property int largeGlyphSize: 30 // the back arrow, the big ›
    readonly property int displaySize: 44    // the name on the login screen

    // Spacing.
    readonly property int rowPadding: 16     // text from the edge of a row
    readonly property int cardMargin: 12     // a card from the screen edge and its neighbours
    readonly property int barMargin: 8       // title-bar buttons from the screen edge
}
