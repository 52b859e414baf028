import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Shows the alert at the head of the alert queue. While it shows it owns the keyboard:
// Enter answers with its preferred button, Escape with its cancel button, and no key
// reaches the screen beneath. A tap closes it, then runs the button's action with the
// field's text. One key press answers one alert: Enter is handled here alone (the
// field lets it pass), so an alert that the answer opens waits for a key of its own.
FocusScope {
    id: root
    visible: AlertHost.visible
    readonly property var alert: AlertHost.current
    readonly property var buttons: alert.buttons || []
    // Where the keyboard was before the first of the alerts in a row took it.
    property Item returnFocusTo: null

    function owns(item: Item): bool {
        for (let i = item; i; i = i.parent) {
            if (i === root)
                return true
        }
        return false
    }
    function takeKeyboard() {
        const focused = Window.activeFocusItem
        if (focused && !owns(focused))
            returnFocusTo = focused
        field.reset(AlertHost.fieldText)
        if (alert.hasField)
            field.forceActiveFocus()
        else
            root.forceActiveFocus()
        // Read out as it opens, title and message, wherever the keyboard went.
        Announcer.announce(box)
    }
    function giveKeyboardBack() {
        if (returnFocusTo && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus()
        returnFocusTo = null
    }
    function showCurrent() {
        if (AlertHost.visible)
            takeKeyboard()
        else
            giveKeyboardBack()
    }
    Connections {
        target: AlertHost
        function onCurrentChanged() { root.showCurrent() }
    }
    // Made on the first alert: take that one too.
    Component.onCompleted: showCurrent()

    Keys.onReturnPressed: AlertHost.confirm()
    Keys.onEnterPressed: AlertHost.confirm()
    // Every other key stops here.
    Keys.onPressed: (event) => event.accepted = true

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        id: box
        objectName: "alertBox"
        width: Math.min(parent.width - 64, 300)
        anchors.centerIn: parent
        radius: 14
        color: Theme.card
        height: content.implicitHeight + 24
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.alert.title || root.alert.message || ""
        Accessible.description: root.alert.title ? (root.alert.message || "") : ""

        ColumnLayout {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 8

            Label {
                objectName: "alertTitle"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: root.alert.title || ""
                visible: text.length > 0
                font.pixelSize: Theme.titleSize
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: root.alert.message || ""
                visible: text.length > 0
                font.pixelSize: Theme.detailSize
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            FilteredTextField {
                id: field
                objectName: "alertField"
                Layout.fillWidth: true
                visible: !!root.alert.hasField
                placeholderText: root.alert.placeholder || ""
                echoMode: root.alert.secure ? TextInput.Password : TextInput.Normal
                Accessible.name: root.alert.title || placeholderText
                Accessible.description: placeholderText
                Accessible.passwordEdit: !!root.alert.secure
                inputMethodHints: root.alert.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
                font.pixelSize: Theme.bodySize
                function accepts(proposed: string): bool { return AlertHost.editField(proposed) }
                // Enter is not answered here: the field passes it on to the overlay.
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }
            RowList {
                id: buttonList
                Layout.fillWidth: true
                Layout.preferredHeight: orientation === ListView.Horizontal ? 48 : contentHeight
                interactive: false
                // Side by side for two, one under the other for more and for sheets.
                orientation: (root.alert.sheet || root.buttons.length > 2) ? ListView.Vertical : ListView.Horizontal
                model: root.buttons
                onRowTapped: (row) => AlertHost.tap(row)
                delegate: TextButton {
                    required property int index
                    required property var modelData
                    objectName: "alertButton_" + modelData.title
                    width: (ListView.view as ListView).orientation === ListView.Horizontal
                           ? ListView.view.width / Math.max(1, ListView.view.count) : ListView.view.width
                    focusPolicy: Qt.NoFocus
                    text: modelData.title
                    font.bold: modelData.cancel
                    Material.foreground: modelData.destructive ? Theme.failure : Theme.action
                    onClicked: (ListView.view as RowList).rowTapped(index)
                }
            }
        }
    }
}
