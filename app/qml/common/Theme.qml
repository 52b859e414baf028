pragma Singleton
import QtQuick
import Kova

// The app's palette, type scale and spacing. Views name a role, never a colour or a
// size: the device's appearance (light or dark, text size) changes them all at once.
QtObject {
    readonly property bool dark: Appearance.dark
    // 1.0 for standard text; the larger text sizes scale every size below.
    readonly property real textScale: Appearance.textScale

    // Palette.
    readonly property color primary: dark ? "#1a2a3a" : "#1d3f5e"       // the title bar, headers
    readonly property color primaryDark: dark ? "#111c27" : "#142c42"
    readonly property color accent: dark ? "#f0913a" : "#e07a1f"
    readonly property color action: dark ? "#8ab4f8" : "#1d3f5e"        // text buttons, selections
    readonly property color background: dark ? "#121417" : "#f2f3f5"    // the window
    readonly property color card: dark ? "#1e2227" : "#ffffff"          // rows, cards, alerts
    readonly property color pressed: dark ? "#2b3138" : "#e8ebef"       // a row under a finger
    readonly property color text: dark ? "#e6e8eb" : "#1f2328"
    readonly property color secondaryText: dark ? "#9aa4ae" : "#6a737d"
    readonly property color hint: dark ? "#6f7882" : "#a0a7b0"          // a row's prompt
    readonly property color separator: dark ? "#343a42" : "#d9dce1"
    readonly property color bar: dark ? "#1a1d21" : "#ffffff"           // the tab bar
    readonly property color sheetBar: dark ? "#262b31" : "#eef1f5"      // a picker's top
    readonly property color imageGround: dark ? "#2a2f35" : "#e6e8eb"   // a picture not there yet
    readonly property color progressCard: dark ? "#f22a2f35" : "#f7ffffff"
    readonly property color textOnPrimary: "#ffffff"                        // text on the bar
    readonly property color secondaryOnPrimary: dark ? "#a9b8c6" : "#c9d6e2"
    readonly property color hintOnPrimary: dark ? "#7d90a3" : "#9fb3c6"
    // Behind alerts, pickers and the wait; the photo picker and camera bars deeper.
    readonly property color scrim: dark ? "#99000000" : "#66000000"
    readonly property color lightScrim: dark ? "#80000000" : "#59000000"
    readonly property color deepScrim: "#80000000"
    readonly property color success: dark ? "#66bb6a" : "#2e7d32"
    readonly property color failure: dark ? "#ef5350" : "#c62828"
    // Order lines as SAP answered them (white text on these), and the order-query
    // button's text: the same meaning in both themes, each readable on its ground.
    readonly property color linePlaced: dark ? "#2e73d1" : "#4381d6"
    readonly property color lineRefused: dark ? "#dc3312" : "#ec3c1a"
    readonly property color textOnLine: "#ffffff"
    readonly property color orderQuery: dark ? "#00a200" : "#008f00"
    readonly property color orderQueryStressed: dark ? "#ef5739" : "#ec3c1a"
    // The squares of the grid menu, in turn.
    readonly property color gridFirst: "#3f7fbf"
    readonly property color gridSecond: "#e07a1f"
    readonly property color gridThird: "#4a9a5b"
    // The camera's viewfinder is dark whatever the theme.
    readonly property color cameraGround: "#000000"
    readonly property color textOnCamera: "#ffffff"
    readonly property color shutterPressed: "#d0d0d0"
    readonly property color shutterRing: "#60ffffff"

    // Type scale, in pixels at standard text size.
    readonly property int captionSize: Math.round(12 * textScale)    // dates, counts, tab labels
    readonly property int detailSize: Math.round(14 * textScale)     // a row's second line, hints, messages
    readonly property int bodySize: Math.round(16 * textScale)       // values, fields, plain text
    readonly property int titleSize: Math.round(17 * textScale)      // row, alert and screen titles
    readonly property int buttonSize: Math.round(17 * textScale)     // the words on buttons
    readonly property int headlineSize: Math.round(22 * textScale)   // totals, headings, the welcome
    readonly property int glyphSize: Math.round(22 * textScale)      // the row marks: ›, ⋯, ✓
    readonly property int largeGlyphSize: Math.round(30 * textScale) // the back arrow, the big ›
    readonly property int displaySize: Math.round(44 * textScale)    // the name on the login screen

    // Spacing.
    readonly property int rowPadding: 16     // text from the edge of a row
    readonly property int cardMargin: 12     // a card from the screen edge and its neighbours
    readonly property int barMargin: 8       // title-bar buttons from the screen edge
    // A row's least height: a finger's width, and taller as its text grows.
    readonly property int rowHeight: Math.round(54 * Math.max(1, textScale))
}
