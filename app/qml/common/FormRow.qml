import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// One captioned row of the order forms: caption left, value (or its prompt) right.
ItemDelegate {
    id: row
    property string caption
    property string valueText
    property bool isFilled: true
    property bool isTappable: false
    property bool last: false
    height: Math.max(54, implicitContentHeight + 20)
    hoverEnabled: false
    enabled: isTappable
    // Delegates take no keyboard by themselves: a row that leads somewhere is a tab stop.
    focusPolicy: isTappable ? Qt.StrongFocus : Qt.NoFocus
    // Read as the screen shows it: the caption, then the value or its prompt.
    Accessible.name: valueText.length > 0 ? caption + " " + valueText : caption

    contentItem: RowLayout {
        spacing: 12
        Label {
            text: row.caption
            color: Theme.text
            font.pixelSize: Theme.bodySize
            Layout.preferredWidth: Math.min(120, row.width * 0.36)
            Layout.alignment: Qt.AlignVCenter
            wrapMode: Text.WordWrap
        }
        Label {
            Layout.fillWidth: true
            text: row.valueText
            color: row.isFilled ? Theme.text : Theme.hint
            font.pixelSize: Theme.bodySize
            horizontalAlignment: Text.AlignRight
            // Long names shrink a little, then end in an ellipsis, rather than break
            // in the middle of a word.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Label {
            visible: row.isTappable
            text: "›"
            color: Theme.secondaryText
            font.pixelSize: Theme.glyphSize
        }
    }
    background: Rectangle {
        color: row.pressed ? Theme.pressed : Theme.card
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
            height: 1
            color: Theme.separator
            visible: !row.last
        }
    }
}
