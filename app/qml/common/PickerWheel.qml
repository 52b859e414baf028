import QtQuick
import QtQuick.Controls

// One wheel of a picker. Rows are the model's texts, or numbers (index + offset) with
// a suffix. A click on a row picks it; one mouse-wheel notch moves exactly one row.
Tumbler {
    id: wheel
    property string suffix
    property int offset: 0
    wrap: false
    visibleItemCount: 5
    // The picker's sheet takes the keys for its wheels; the rows are what a reader reads.
    focusPolicy: Qt.NoFocus
    Accessible.ignored: true

    function jumpTo(row: int) {
        const at = Math.max(0, Math.min(count - 1, row))
        currentIndex = at
        positionViewAtIndex(at, Tumbler.Center)
        pendingDelta = 0
    }

    delegate: Text {
        id: row
        required property int index
        required property var modelData
        objectName: "wheelRow_" + index
        text: (typeof modelData === "string" ? modelData : String(index + (row.Tumbler.tumbler as PickerWheel).offset))
              + (row.Tumbler.tumbler as PickerWheel).suffix
        font.pixelSize: Theme.titleSize
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
        color: Theme.text
        Accessible.role: Accessible.ListItem
        Accessible.name: text
        Accessible.selected: row.Tumbler.tumbler.currentIndex === row.index
        Accessible.onPressAction: row.Tumbler.tumbler.currentIndex = row.index
        TapHandler {
            onTapped: row.Tumbler.tumbler.currentIndex = row.index
        }
        WheelHandler {
            onWheel: (event) => (row.Tumbler.tumbler as PickerWheel).turn(event.angleDelta.y)
        }
    }

    // Whole notches only: one notch moves one row, and a touchpad's small steps add up
    // to one. The wheel's own list would fling several rows a notch, so the rows and
    // the wheel itself take the notches before it can.
    wheelEnabled: false
    property real pendingDelta: 0
    function turn(delta: real) {
        pendingDelta += delta
        while (Math.abs(pendingDelta) >= 120) {
            const step = pendingDelta > 0 ? -1 : 1
            pendingDelta -= pendingDelta > 0 ? 120 : -120
            currentIndex = Math.max(0, Math.min(count - 1, currentIndex + step))
        }
    }
    WheelHandler {
        onWheel: (event) => wheel.turn(event.angleDelta.y)
    }
}
