import QtQuick
import QtQuick.Controls

Item {
    property var controller
    Label {
        anchors.centerIn: parent
        text: controller ? controller.title : ""
        color: Theme.secondaryText
        font.pixelSize: 16
    }
}
