import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtMultimedia
import Kova

// The camera full screen: its picture, the shutter and "取消". Escape or the back
// key cancels (Main's goBack); Enter or Space takes the photo. It owns the keyboard
// while it shows, and hands it back when it goes.
FocusScope {
    id: root
    objectName: "cameraOverlay"
    // Where the keyboard was before the camera opened.
    property Item returnFocusTo: null

    Component.onCompleted: {
        returnFocusTo = Window.activeFocusItem
        root.forceActiveFocus()
        CameraHost.setPreview(preview)
    }
    Component.onDestruction: {
        if (returnFocusTo && returnFocusTo.visible)
            returnFocusTo.forceActiveFocus()
    }
    Keys.onReturnPressed: CameraHost.shoot()
    Keys.onEnterPressed: CameraHost.shoot()
    Keys.onSpacePressed: CameraHost.shoot()

    Rectangle {
        anchors.fill: parent
        color: Theme.cameraGround
    }
    // Takes every press, so that nothing beneath the camera hears it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    VideoOutput {
        id: preview
        objectName: "cameraPreview"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    Label {
        objectName: "cameraStatus"
        anchors.centerIn: parent
        visible: !CameraHost.ready
        text: CameraHost.busy ? qsTr("正在儲存照片…") : qsTr("正在開啟相機…")
        color: Theme.textOnCamera
        font.pixelSize: Theme.bodySize
    }

    Rectangle {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: Theme.deepScrim
        Button {
            objectName: "cameraCancel"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            flat: true
            text: qsTr("取消")
            Material.foreground: Theme.textOnCamera
            onClicked: CameraHost.cancel()
        }
        Label {
            anchors.centerIn: parent
            width: parent.width - 200
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: CameraHost.cameraName
            color: Theme.textOnCamera
            font.pixelSize: Theme.detailSize
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 120
        color: Theme.deepScrim
        RoundButton {
            id: shutter
            objectName: "cameraShutter"
            anchors.centerIn: parent
            width: 76
            height: 76
            enabled: CameraHost.ready
            Accessible.name: qsTr("拍照")
            onClicked: CameraHost.shoot()
            background: Rectangle {
                radius: width / 2
                color: shutter.pressed ? Theme.shutterPressed : Theme.textOnCamera
                opacity: shutter.enabled ? 1 : 0.4
                border.color: Theme.shutterRing
                border.width: 6
            }
        }
        BusyIndicator {
            anchors { left: shutter.right; leftMargin: 24; verticalCenter: shutter.verticalCenter }
            running: CameraHost.busy
            visible: running
            Material.accent: Theme.textOnCamera
        }
    }
}
