import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kova

// The photo library: the pictures of the photo folder as thumbnails, and a field for
// any other file's path. A tap on a picture picks it; Escape or "取消" closes.
Item {
    id: root
    visible: PhotoPickerHost.visible

    Rectangle {
        anchors.fill: parent
        color: Theme.deepScrim
        // Takes every press, so that nothing beneath the sheet hears it.
        MouseArea {
            anchors.fill: parent
            onClicked: PhotoPickerHost.cancel()
        }
    }
    Rectangle {
        objectName: "photoPickerSheet"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height * 0.7
        color: Theme.background
        radius: 12
        MouseArea { anchors.fill: parent }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: qsTr("選擇照片")
                    font.pixelSize: Theme.titleSize
                    font.bold: true
                }
                TextButton {
                    objectName: "photoPickerCancel"
                    text: qsTr("取消")
                    onClicked: PhotoPickerHost.cancel()
                }
            }
            Label {
                Layout.fillWidth: true
                text: PhotoPickerHost.photos.length > 0 ? PhotoPickerHost.folder
                      : qsTr("「%1」裡沒有照片，請輸入檔案路徑。").arg(PhotoPickerHost.folder)
                wrapMode: Text.Wrap
                font.pixelSize: Theme.captionSize
                color: Theme.secondaryText
            }
            GridView {
                id: grid
                objectName: "photoGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                cellWidth: Math.floor(width / 3)
                cellHeight: cellWidth
                model: PhotoPickerHost.photos
                delegate: Item {
                    id: thumb
                    required property int index
                    required property string modelData
                    objectName: "photo_" + index
                    width: (GridView.view as GridView).cellWidth
                    height: (GridView.view as GridView).cellHeight
                    // A picture is read by its file name, the one thing a reader can tell apart.
                    Accessible.role: Accessible.Button
                    Accessible.name: decodeURIComponent(thumb.modelData.toString().split("/").pop())
                    Accessible.onPressAction: PhotoPickerHost.pick(thumb.modelData)
                    Image {
                        anchors.fill: parent
                        anchors.margins: 3
                        source: thumb.modelData
                        asynchronous: true
                        autoTransform: true
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 240
                        Accessible.ignored: true
                        clip: true
                    }
                    TapHandler {
                        onTapped: PhotoPickerHost.pick(thumb.modelData)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: path
                    objectName: "photoPathField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("其他檔案的路徑")
                    Accessible.name: placeholderText
                    Accessible.description: placeholderText
                    onAccepted: PhotoPickerHost.pick(text)
                }
                PrimaryButton {
                    objectName: "photoPathOpen"
                    text: qsTr("開啟")
                    enabled: path.text.length > 0
                    onClicked: PhotoPickerHost.pick(path.text)
                }
            }
        }
    }
}
