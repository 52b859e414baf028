import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// A chosen photo with the "✕" that takes it away: the same tile under the replies and
// on a new message. The "✕" sits on a dark round, readable over any photo.
Item {
    id: tile
    property url source
    // Decoded at about the size drawn, not the photo's own.
    property int decodeWidth: 400
    signal removeTapped()

    Image {
        anchors.fill: parent
        Accessible.ignored: true
        source: tile.source
        asynchronous: true
        autoTransform: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: tile.decodeWidth
    }
    RoundButton {
        objectName: "cancelImageButton"
        anchors { right: parent.right; top: parent.top; margins: 6 }
        width: 36
        height: 36
        padding: 0
        text: "✕"
        font.pixelSize: Theme.bodySize
        Material.background: Theme.deepScrim
        Material.foreground: Theme.textOnCamera
        Accessible.name: qsTr("移除照片")
        onClicked: tile.removeTapped()
    }
}
