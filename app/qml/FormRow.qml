import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One captioned row of the order forms: caption left, value (or its prompt) right.
ItemDelegate {
    id: row
    property string caption
    property string value
    property bool filled: true
    property bool tappable: false
    property bool last: false
    height: Math.max(54, content.implicitHeight + 20)
    hoverEnabled: false
    enabled: tappable

    contentItem: RowLayout {
        id: content
        spacing: 12
        Label {
            text: row.caption
            color: Theme.text
            font.pixelSize: 16
            Layout.preferredWidth: 120
            Layout.alignment: Qt.AlignVCenter
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            text: row.value
            color: row.filled ? Theme.text : "#a0a7b0"
            font.pixelSize: 16
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Label {
            visible: row.tappable
            text: "›"
            color: Theme.secondaryText
            font.pixelSize: 22
        }
    }
    background: Rectangle {
        color: row.pressed ? "#e8ebef" : Theme.card
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
            height: 1
            color: Theme.separator
            visible: !row.last
        }
    }
}
