import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Home tab: greeting with the newest notice, then the main functions.
Rectangle {
    id: view
    property var controller
    color: Theme.background

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true

        ColumnLayout {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 12

            // Section 0: the greeting row; a tap opens the push history.
            Rectangle {
                objectName: "homeCell"
                Layout.fillWidth: true
                Layout.preferredHeight: cell.implicitHeight + 32
                radius: 12
                color: Theme.primary

                ColumnLayout {
                    id: cell
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
                    spacing: 8
                    Label {
                        objectName: "welcomeLabel"
                        Layout.fillWidth: true
                        text: view.controller ? view.controller.welcomeText : ""
                        color: "white"
                        font.pixelSize: 22
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "titleLabel"
                        visible: view.controller && view.controller.pushNewsShown
                        text: qsTr("最新消息")
                        color: "#c9d6e2"
                        font.pixelSize: 13
                    }
                    Label {
                        objectName: "pushNewsLabel"
                        Layout.fillWidth: true
                        visible: view.controller && view.controller.pushNewsShown
                        text: view.controller ? view.controller.pushNewsText : ""
                        color: "white"
                        font.pixelSize: 16
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.controller.selectRow(0, 0)
                }
            }

            Label {
                Layout.topMargin: 8
                Layout.leftMargin: 4
                text: qsTr("主要功能")
                color: Theme.secondaryText
                font.pixelSize: 13
            }

            // Section 1: the function rows.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: rows.implicitHeight
                radius: 12
                color: Theme.card
                clip: true

                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: view.controller ? view.controller.functionRows : null
                        ItemDelegate {
                            objectName: "functionRow_" + model.name
                            width: rows.width
                            height: 56
                            text: model.name
                            font.pixelSize: 17
                            onClicked: view.controller.selectRow(1, index)
                            Label {
                                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                                text: "›"
                                font.pixelSize: 24
                                color: Theme.secondaryText
                            }
                            Rectangle {
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                                height: 1
                                color: Theme.separator
                                visible: index < rows.children.length - 2
                            }
                        }
                    }
                }
            }
        }
    }
}
