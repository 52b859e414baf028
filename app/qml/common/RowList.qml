import QtQuick
import QtQuick.Controls

// A list whose rows report taps through the list itself. A delegate reaches only its
// own row and the list it sits in (ListView.view), never ids around the list, so the
// view owning the list handles rowTapped with its controller.
ListView {
    id: rowList
    signal rowTapped(int row)
    // A button inside a row: which row, and which of its buttons.
    signal rowButtonTapped(int row, string button)
    // The row under a finger that is down, for lists that take taps for all their rows.
    property int pressedRow: -1
    // Inside a page that scrolls as a whole, the list is as tall as its rows.
    property bool fitsContent: false
    interactive: !fitsContent
    implicitHeight: fitsContent ? contentHeight : 0
    boundsBehavior: Flickable.StopAtBounds
    // Rows that do not all fit show the bar at the edge from the start, so a person sees
    // there is more below; once scrolled, it shows while the list moves.
    ScrollIndicator.vertical: ScrollIndicator {
        active: !rowList.fitsContent && rowList.contentHeight > rowList.height + 1
    }
}
