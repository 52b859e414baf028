import QtQuick
import QtQuick.Controls
import Kova

// The header shown above a list while it is pulled down or refreshing, with the
// shared texts.
Rectangle {
    id: header
    property bool refreshing: false
    // The list's vertical overshoot (negative while pulled down) and how far a pull
    // must go before letting go refreshes.
    property real overshoot: 0
    property real pullDistance: 64
    height: 44
    color: Theme.background
    visible: refreshing || overshoot < 0
    Row {
        anchors.centerIn: parent
        spacing: 8
        BusyIndicator {
            visible: header.refreshing
            running: visible
            width: 24
            height: 24
        }
        Label {
            objectName: "pullDownHeaderText"
            anchors.verticalCenter: parent.verticalCenter
            text: header.refreshing ? qsTr("更新資料中")
                  : header.overshoot < -header.pullDistance ? qsTr("放開開始更新")
                  : qsTr("下滑更新資料")
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }
}
