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

    delegate: Label {
        id: row
        required property int index
        required property var modelData
        objectName: "wheelRow_" + index
        text: (typeof modelData === "string" ? modelData : String(index + (row.Tumbler.tumbler as PickerWheel).offset))
              + (row.Tumbler.tumbler as PickerWheel).suffix
        font.pixelSize: 19
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
        color: Theme.text
        TapHandler {
            onTapped: row.Tumbler.tumbler.currentIndex = row.index
        }
    }

    // Whole notches only: a touchpad's small steps add up to one.
    property real pendingDelta: 0
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (event) => {
            wheel.pendingDelta += event.angleDelta.y
            while (Math.abs(wheel.pendingDelta) >= 120) {
                const step = wheel.pendingDelta > 0 ? -1 : 1
                wheel.pendingDelta -= wheel.pendingDelta > 0 ? 120 : -120
                wheel.currentIndex = Math.max(0, Math.min(wheel.count - 1, wheel.currentIndex + step))
            }
            event.accepted = true
        }
    }
}
