import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// The wheel picker and the date picker: a sheet at the bottom over a dim. With a mouse
// a click on a row picks it and one wheel notch moves one row; Up and Down move, Left
// and Right change the wheel of the date picker, Enter confirms, Escape cancels.
FocusScope {
    id: root
    visible: PickerHost.visible
    // The wheel the arrow keys move.
    property PickerWheel activeWheel: wheel
    // Where the keyboard was before the picker took it, and goes back to.
    property Item returnFocusTo: null
    function owns(item: Item): bool {
        for (let i = item; i; i = i.parent) {
            if (i === root)
                return true
        }
        return false
    }
    function giveKeyboardBack() {
        if (returnFocusTo && returnFocusTo.visible && returnFocusTo.enabled)
            returnFocusTo.forceActiveFocus()
        returnFocusTo = null
    }

    function daysIn(year: int, month: int): int { return new Date(year, month, 0).getDate() }
    // The latest date the picker offers: nothing after it shows on the wheels.
    readonly property var latest: PickerHost.maximumDate
    readonly property bool bounded: PickerHost.isDate && !!latest && !isNaN(latest.getTime())
    readonly property int pickedYear: years.currentIndex + years.first
    readonly property bool inLatestYear: bounded && pickedYear === latest.getFullYear()
    readonly property bool inLatestMonth: inLatestYear && months.currentIndex === latest.getMonth()

    function confirm() {
        if (PickerHost.isDate)
            PickerHost.doneDate(new Date(years.currentIndex + years.first, months.currentIndex, days.currentIndex + 1))
        else
            PickerHost.done(wheel.currentIndex)
    }
    function step(tumbler: PickerWheel, delta: int) {
        tumbler.currentIndex = Math.max(0, Math.min(tumbler.count - 1, tumbler.currentIndex + delta))
    }
    function preselect() {
        if (!PickerHost.visible) {
            giveKeyboardBack()
            return
        }
        const focused = Window.activeFocusItem
        if (focused && !owns(focused))
            returnFocusTo = focused
        // Straight to the preselected rows: no spin from wherever the last picker was.
        if (PickerHost.isDate) {
            const d = PickerHost.date
            years.jumpTo(d.getFullYear() - years.first)
            months.jumpTo(d.getMonth())
            days.jumpTo(d.getDate() - 1)
            activeWheel = days
        } else {
            wheel.jumpTo(PickerHost.initialRow)
            activeWheel = wheel
        }
        root.forceActiveFocus()
    }

    Keys.onUpPressed: step(activeWheel, -1)
    Keys.onDownPressed: step(activeWheel, 1)
    Keys.onLeftPressed: if (activeWheel === days) activeWheel = months; else if (activeWheel === months) activeWheel = years
    Keys.onRightPressed: if (activeWheel === years) activeWheel = months; else if (activeWheel === months) activeWheel = days
    Keys.onReturnPressed: confirm()
    Keys.onEnterPressed: confirm()
    Keys.onPressed: (event) => event.accepted = true

    // The rows change with the picker: set the preselection once the wheel has them.
    Timer {
        id: preselectLater
        interval: 0
        onTriggered: root.preselect()
    }
    Connections {
        target: PickerHost
        function onCurrentChanged() { preselectLater.restart() }
    }
    // Made on the first pick: preselect that picker's row too.
    Component.onCompleted: preselectLater.restart()

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea { anchors.fill: parent; onClicked: PickerHost.cancel() }
    }

    Rectangle {
        objectName: "pickerSheet"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 300
        color: Theme.card
        MouseArea { anchors.fill: parent } // taps on the sheet stay on it

        RowLayout {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Math.round(52 * Theme.textScale)
            TextButton {
                objectName: "pickerCancelButton"
                focusPolicy: Qt.NoFocus
                text: qsTr("取消")
                onClicked: PickerHost.cancel()
            }
            Label {
                objectName: "pickerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: PickerHost.title
                font.pixelSize: Theme.titleSize
                font.bold: true
                elide: Text.ElideRight
            }
            TextButton {
                objectName: "pickerDoneButton"
                focusPolicy: Qt.NoFocus
                font.bold: true
                text: qsTr("確定")
                Material.foreground: Theme.accent
                onClicked: root.confirm()
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: header.bottom }
            height: 1
            color: Theme.separator
        }

        // The band that marks the row under the marker.
        Rectangle {
            anchors { left: parent.left; right: parent.right; verticalCenter: wheel.verticalCenter; margins: 16 }
            height: wheel.height / wheel.visibleItemCount
            radius: 8
            color: Theme.sheetBar
        }

        PickerWheel {
            id: wheel
            objectName: "pickerWheel"
            visible: !PickerHost.isDate
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
            model: PickerHost.rows
            visibleItemCount: 5
        }

        RowLayout {
            visible: PickerHost.isDate
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
            PickerWheel {
                id: years
                objectName: "yearWheel"
                property int first: 2000
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.bounded ? Math.max(1, root.latest.getFullYear() - first + 1) : 60
                suffix: qsTr("年")
                offset: first
            }
            PickerWheel {
                id: months
                objectName: "monthWheel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.inLatestYear ? root.latest.getMonth() + 1 : 12
                suffix: qsTr("月")
                offset: 1
            }
            PickerWheel {
                id: days
                objectName: "dayWheel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.inLatestMonth ? root.latest.getDate()
                                          : root.daysIn(years.currentIndex + years.first, months.currentIndex + 1)
                suffix: qsTr("日")
                offset: 1
            }
        }
    }
}
