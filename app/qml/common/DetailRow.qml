import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A menu row: title left, detail right (wrapping rather than cut off), and a mark
// when a tap leads somewhere.
ItemDelegate {
    id: row
    property string caption
    property string detailText
    property bool isTappable: false
    // "›" for a screen, another sign for what else a tap does.
    property string mark: "›"
    property bool last: false
    height: Math.max(54, implicitContentHeight + 20)
    leftPadding: 16
    rightPadding: 16
    hoverEnabled: isTappable
    focusPolicy: isTappable ? Qt.StrongFocus : Qt.NoFocus
    Accessible.name: detailText.length > 0 ? caption + " " + detailText : caption

    contentItem: RowLayout {
        spacing: 12
        Label {
            text: row.caption
            color: Theme.text
            font.pixelSize: Theme.bodySize
            Layout.alignment: Qt.AlignVCenter
        }
        Label {
            objectName: "detailLabel"
            Layout.fillWidth: true
            text: row.detailText
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Label {
            objectName: "disclosure"
            visible: row.isTappable
            text: row.mark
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
