import QtQuick

// A picture from a URL with a placeholder until it has arrived (and where it cannot).
// Pictures come through the app's disk cache, so a second showing needs no network.
Item {
    id: root
    // Portraits and photos beside their texts: nothing for a screen reader.
    Accessible.ignored: true
    property url source
    // Shown while loading, on failure and without a source.
    property url placeholder
    property int fillMode: Image.PreserveAspectCrop
    readonly property bool ready: picture.status === Image.Ready

    // A large picture waits on a grey ground with a small placeholder in its middle.
    Rectangle {
        anchors.fill: parent
        visible: !root.ready && root.width > 64
        color: Theme.imageGround
    }
    Image {
        id: fallback
        anchors.centerIn: parent
        width: Math.min(root.width, 64)
        height: Math.min(root.height, 64)
        visible: !root.ready
        source: root.placeholder
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width > 0 ? width : 48
    }
    Image {
        id: picture
        anchors.fill: parent
        source: root.source
        visible: root.ready
        asynchronous: true
        fillMode: root.fillMode
        // Decoded at the size drawn, not the photo's own.
        sourceSize.width: width > 0 ? width : 200
        clip: true
    }
}
