import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// One message (or reply): portrait, author, time, text, photo and the newest reply.
// The photo's height is known before it arrives, so the row never changes height.
// Taps reach the list it sits in: the row itself, its "menu" and "reply" buttons.
Rectangle {
    id: cell
    required property int index
    required property string msgId
    required property string author
    required property string portraitUrl
    required property string defaultPortrait
    required property string postTime
    required property string content
    required property string photoUrl
    required property real photoHeight
    required property bool showsMenu
    required property string replyCount
    required property string newestReplyTitle
    required property string newestReply
    required property bool isReply
    readonly property RowList list: ListView.view as RowList
    // The reply screen's message row hides its reply area and shows a reply button.
    property bool showsReplyArea: !isReply

    objectName: (isReply ? "replyCell_" : "boardCell_") + index
    x: 8
    width: list ? list.width - 2 * x : 0
    height: column.implicitHeight + 24
    radius: 10
    color: isReply ? Qt.lighter(Theme.background, 1.02) : Theme.card
    border.color: isReply ? Theme.separator : "transparent"

    TapHandler { onTapped: if (cell.list) cell.list.rowTapped(cell.index) }
    Accessible.role: Accessible.ListItem
    Accessible.name: cell.author + " " + cell.content
    Accessible.description: cell.postTime + (cell.replyCount.length > 0 ? " " + cell.replyCount : "")
    Accessible.onPressAction: if (cell.list) cell.list.rowTapped(cell.index)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16; topMargin: 12 }
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            RemoteImage {
                objectName: "authorImageView"
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                source: cell.portraitUrl
                placeholder: "qrc:/qt/qml/Kova/icons/" + cell.defaultPortrait + ".svg"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "authorLabel"
                    Layout.fillWidth: true
                    text: cell.author
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                    color: Theme.text
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "timeLabel"
                    text: cell.postTime
                    font.pixelSize: Theme.captionSize
                    color: Theme.secondaryText
                }
            }
            ToolButton {
                objectName: "menuButton"
                visible: cell.showsMenu
                text: "⋯"
                font.pixelSize: Theme.glyphSize
                Accessible.name: qsTr("刪除留言")
                onClicked: if (cell.list) cell.list.rowButtonTapped(cell.index, "menu")
            }
        }
        Label {
            objectName: "contentText"
            Layout.fillWidth: true
            text: cell.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Theme.bodySize
            color: Theme.text
            visible: text.length > 0
        }
        RemoteImage {
            objectName: "contentImageView"
            Layout.fillWidth: true
            Layout.preferredHeight: cell.photoHeight
            visible: cell.photoUrl.length > 0 && cell.photoHeight > 0
            source: cell.photoUrl
            placeholder: "qrc:/qt/qml/Kova/icons/photo_placeholder.svg"
            fillMode: Image.PreserveAspectFit
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: Theme.separator
            visible: cell.showsReplyArea
        }
        RowLayout {
            objectName: "replyView"
            Layout.fillWidth: true
            visible: cell.showsReplyArea
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "replyCountLabel"
                    text: cell.replyCount
                    visible: text.length > 0
                    font.pixelSize: Theme.captionSize
                    color: Theme.secondaryText
                }
                Label {
                    objectName: "newestReplyLabel"
                    Layout.fillWidth: true
                    text: cell.newestReplyTitle + (cell.newestReply.length > 0 ? " " + cell.newestReply : "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Theme.detailSize
                    color: Theme.secondaryText
                }
            }
            Button {
                objectName: "replyButton"
                flat: true
                text: qsTr("回覆")
                onClicked: if (cell.list) cell.list.rowButtonTapped(cell.index, "reply")
            }
        }
    }
}
