import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// The compose area under the replies: the chosen photo's preview with its remove
// button, the add-photo button, the text and the send button.
Rectangle {
    id: bar
    required property ComposeArea compose
    signal sendTapped()
    // The text input takes the keyboard.
    function focusText() { input.forceActiveFocus() }

    implicitHeight: column.implicitHeight + 16
    color: Theme.card
    Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Theme.separator }

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 6
        PhotoTile {
            objectName: "selectImageView"
            visible: bar.compose.hasPhoto
            Layout.preferredWidth: 200
            Layout.preferredHeight: bar.compose.photoAspect > 0 ? Math.min(200 / bar.compose.photoAspect, 240) : 0
            source: bar.compose.photoUrl
            onRemoveTapped: bar.compose.cancelImageAction()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            ToolButton {
                objectName: "addPhotoButton"
                icon.source: "qrc:/qt/qml/Kova/icons/photo_placeholder.svg"
                Accessible.name: qsTr("加入照片")
                onClicked: bar.compose.addPhotoAction()
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(40, input.implicitHeight), 110)
                TextArea {
                    id: input
                    objectName: "newMessageTextView"
                    placeholderText: qsTr("想說的話…")
                    Accessible.name: qsTr("回覆")
                    Accessible.description: placeholderText
                    wrapMode: TextEdit.Wrap
                    text: bar.compose.text
                    onTextChanged: if (text !== bar.compose.text) bar.compose.text = text
                }
            }
            PrimaryButton {
                objectName: "sendButton"
                text: qsTr("送出")
                focusPolicy: Qt.NoFocus // the text keeps the keyboard
                onClicked: bar.sendTapped()
            }
        }
    }
}
