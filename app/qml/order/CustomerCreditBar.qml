import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Customer line and credit line above the order forms.
Rectangle {
    id: bar
    property string customerText
    property string creditText
    implicitHeight: content.implicitHeight + 20
    color: Theme.primary

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
        spacing: 4
        Label {
            objectName: "customNameLabel"
            Layout.fillWidth: true
            text: bar.customerText
            color: Theme.textOnPrimary
            font.pixelSize: Theme.bodySize
            font.bold: true
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: qsTr("可用信用額度")
                color: Theme.secondaryOnPrimary
                font.pixelSize: Theme.detailSize
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "creditsLabel"
                text: bar.creditText
                color: Theme.textOnPrimary
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
        }
    }
}
