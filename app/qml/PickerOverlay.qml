import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The wheel picker and the date picker: a sheet at the bottom over a dim.
Item {
    id: root
    visible: pickerHost.visible

    function daysIn(year, month) { return new Date(year, month, 0).getDate() }

    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        MouseArea { anchors.fill: parent; onClicked: pickerHost.cancel() }
    }

    Rectangle {
        objectName: "pickerSheet"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 300
        color: Theme.card
        MouseArea { anchors.fill: parent } // taps on the sheet stay on it

        RowLayout {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 52
            Button {
                objectName: "pickerCancelButton"
                flat: true
                font.pixelSize: 16
                text: qsTr("取消")
                onClicked: pickerHost.cancel()
            }
            Label {
                objectName: "pickerTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: pickerHost.title
                font.pixelSize: 17
                font.bold: true
                elide: Text.ElideRight
            }
            Button {
                objectName: "pickerDoneButton"
                flat: true
                font.pixelSize: 16
                font.bold: true
                text: qsTr("確定")
                Material.foreground: Theme.accent
                onClicked: {
                    if (pickerHost.isDate)
                        pickerHost.doneDate(new Date(years.currentIndex + years.first, months.currentIndex, days.currentIndex + 1))
                    else
                        pickerHost.done(wheel.currentIndex)
                }
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: header.bottom }
            height: 1
            color: Theme.separator
        }

        // The band that marks the row under the marker.
        Rectangle {
            anchors { left: parent.left; right: parent.right; verticalCenter: wheel.verticalCenter; margins: 16 }
            height: wheel.height / wheel.visibleItemCount
            radius: 8
            color: "#eef1f5"
        }

        Tumbler {
            id: wheel
            objectName: "pickerWheel"
            visible: !pickerHost.isDate
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
            model: pickerHost.rows
            visibleItemCount: 5
            wrap: false
            delegate: Label {
                text: modelData
                font.pixelSize: 19
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                color: Theme.text
            }
        }

        RowLayout {
            visible: pickerHost.isDate
            anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 8 }
            Tumbler {
                id: years
                property int first: 2000
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: 60
                delegate: Label {
                    text: (index + years.first) + qsTr("年")
                    font.pixelSize: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Tumbler {
                id: months
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: 12
                delegate: Label {
                    text: (index + 1) + qsTr("月")
                    font.pixelSize: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Tumbler {
                id: days
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: root.daysIn(years.currentIndex + years.first, months.currentIndex + 1)
                delegate: Label {
                    text: (index + 1) + qsTr("日")
                    font.pixelSize: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    Connections {
        target: pickerHost
        function onCurrentChanged() { Qt.callLater(root.preselect) }
    }
    // Made on the first pick: preselect that picker's row too.
    Component.onCompleted: Qt.callLater(root.preselect)
    function preselect() {
            if (!pickerHost.visible)
                return
            if (pickerHost.isDate) {
                const d = pickerHost.date
                years.currentIndex = Math.max(0, d.getFullYear() - years.first)
                months.currentIndex = d.getMonth()
                days.currentIndex = d.getDate() - 1
            } else {
                wheel.currentIndex = pickerHost.initialRow
            }
    }
}
