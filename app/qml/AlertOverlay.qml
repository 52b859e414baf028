import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shows the alert at the head of the alert queue; a tap closes it, then runs the
// button's action with the field's text.
Item {
    id: root
    visible: alertHost.visible
    readonly property var alert: alertHost.current

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: box
        objectName: "alertBox"
        width: Math.min(parent.width - 64, 300)
        anchors.centerIn: parent
        radius: 14
        color: "white"
        height: content.implicitHeight + 24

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
                font.pixelSize: 17
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "alertMessage"
                Layout.fillWidth: true
                text: root.alert.message || ""
                visible: text.length > 0
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            TextField {
                id: field
                objectName: "alertField"
                Layout.fillWidth: true
                visible: !!root.alert.hasField
                placeholderText: root.alert.placeholder || ""
                echoMode: root.alert.secure ? TextInput.Password : TextInput.Normal
                inputMethodHints: root.alert.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
                property string accepted: ""
                function takeCurrent() {
                    accepted = alertHost.current.fieldText || ""
                    text = accepted
                    if (alertHost.current.hasField) forceActiveFocus()
                }
                onTextEdited: {
                    if (alertHost.acceptEdit(text)) accepted = text
                    else { const pos = cursorPosition; text = accepted; cursorPosition = Math.min(pos, text.length) }
                }
            }
            Connections {
                target: alertHost
                function onCurrentChanged() { field.takeCurrent() }
            }
            // Made on the first alert: take that alert's field too.
            Component.onCompleted: field.takeCurrent()
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.separator }
            GridLayout {
                Layout.fillWidth: true
                columnSpacing: 0
                rowSpacing: 0
                columns: (root.alert.sheet || (root.alert.buttons || []).length > 2) ? 1 : Math.max(1, (root.alert.buttons || []).length)
                Repeater {
                    model: root.alert.buttons || []
                    Button {
                        objectName: "alertButton_" + modelData.title
                        Layout.fillWidth: true
                        flat: true
                        text: modelData.title
                        font.bold: modelData.cancel
                        Material.foreground: modelData.destructive ? Theme.failure : Theme.primary
                        onClicked: alertHost.tap(index, field.text)
                    }
                }
            }
        }
    }
}
