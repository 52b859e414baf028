import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// A new message: the text, and a photo shown at its own aspect ratio.
ScreenView {
    id: view
    required property AddBoardMessageViewController controller
    leftBarText: qsTr("關閉")
    onLeftBarTapped: controller.closeAction()
    rightBarText: qsTr("送出")
    // The text keeps the keyboard, and has it back once an alert about the send closes.
    onRightBarTapped: {
        input.forceActiveFocus()
        controller.sendAction()
    }
    Component.onCompleted: input.forceActiveFocus()

    Flickable {
        id: scrollView
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 10
            TextArea {
                id: input
                objectName: "newMessageTextView"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(140, implicitHeight)
                placeholderText: qsTr("想說的話…")
                Accessible.name: view.controller.title
                Accessible.description: placeholderText
                wrapMode: TextEdit.Wrap
                padding: Theme.cardMargin
                text: view.controller.compose.text
                onTextChanged: if (text !== view.controller.compose.text) view.controller.compose.text = text
                background: Rectangle {
                    color: Theme.card
                    border.color: input.activeFocus ? Theme.accent : Theme.separator
                    radius: 6
                }
            }
            PhotoTile {
                objectName: "selectImageView"
                visible: view.controller.compose.hasPhoto
                Layout.fillWidth: true
                Layout.preferredHeight: view.controller.compose.photoAspect > 0 ? width / view.controller.compose.photoAspect : 0
                source: view.controller.compose.photoUrl
                decodeWidth: 800
                onRemoveTapped: view.controller.compose.cancelImageAction()
            }
            Button {
                objectName: "addPhotoButton"
                text: qsTr("加入照片")
                icon.source: "qrc:/qt/qml/Kova/icons/photo_placeholder.svg"
                onClicked: view.controller.compose.addPhotoAction()
            }
        }
    }
}
