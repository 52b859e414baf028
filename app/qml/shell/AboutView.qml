import QtQuick
import QtQuick.Controls
import Kova

// The About document as styled text.
ScreenView {
    id: view
    required property AboutViewController controller

    Flickable {
        anchors.fill: parent
        contentHeight: about.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        TextEdit {
            id: about
            objectName: "aboutTextView"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            readOnly: true
            Accessible.name: view.controller.title
            selectByMouse: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            // The document gives the sizes, relative to the body's; the colours are the
            // theme's, so that the headings read on either ground.
            text: "<style>h1, h2 { color: " + Theme.action + "; } .note { color: "
                  + Theme.secondaryText + "; }</style>" + view.controller.aboutText
            color: Theme.text
            font.pixelSize: Theme.bodySize
        }
    }
}
