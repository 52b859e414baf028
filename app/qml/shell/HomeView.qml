import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Home tab: greeting with the newest notice, then the main functions.
ScreenView {
    id: view
    required property HomeViewController controller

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
                activeFocusOnTab: true
                Keys.onReturnPressed: view.controller.selectRow(0, 0)
                Keys.onEnterPressed: view.controller.selectRow(0, 0)
                Keys.onSpacePressed: view.controller.selectRow(0, 0)
                border.width: activeFocus ? 3 : 0
                border.color: Theme.accent
                Accessible.role: Accessible.Button
                Accessible.name: welcomeLabel.text
                Accessible.description: view.controller.pushNewsShown ? qsTr("最新消息") + " " + view.controller.pushNewsText : ""
                Accessible.focusable: true
                Accessible.onPressAction: view.controller.selectRow(0, 0)

                ColumnLayout {
                    id: cell
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
                    spacing: 8
                    Label {
                        id: welcomeLabel
                        objectName: "welcomeLabel"
                        Layout.fillWidth: true
                        text: view.controller.welcomeText
                        color: Theme.textOnPrimary
                        font.pixelSize: Theme.headlineSize
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "titleLabel"
                        visible: view.controller.pushNewsShown
                        text: qsTr("最新消息")
                        color: Theme.secondaryOnPrimary
                        font.pixelSize: Theme.captionSize
                    }
                    Label {
                        objectName: "pushNewsLabel"
                        Layout.fillWidth: true
                        visible: view.controller.pushNewsShown
                        text: view.controller.pushNewsText
                        color: Theme.textOnPrimary
                        font.pixelSize: Theme.bodySize
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                }
                TapHandler {
                    onTapped: view.controller.selectRow(0, 0)
                }
            }

            Label {
                Layout.topMargin: 8
                Layout.leftMargin: 4
                text: qsTr("主要功能")
                color: Theme.secondaryText
                font.pixelSize: Theme.captionSize
            }

            // Section 1: the function rows.
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: functionRows.implicitHeight
                radius: 12
                color: Theme.card
                clip: true

                RowList {
                    id: functionRows
                    anchors.fill: parent
                    fitsContent: true
                    model: view.controller.functionRows
                    onRowTapped: (row) => view.controller.selectRow(1, row)
                    delegate: ItemDelegate {
                        id: functionRow
                        required property int index
                        required property string name
                        required property bool selectable
                        objectName: "functionRow_" + name
                        width: ListView.view.width
                        height: 56
                        text: name
                        font.pixelSize: Theme.titleSize
                        // Rows that lead nowhere neither react nor promise a screen.
                        hoverEnabled: selectable
                        focusPolicy: selectable ? Qt.StrongFocus : Qt.NoFocus
                        onClicked: (ListView.view as RowList).rowTapped(index)
                        Label {
                            objectName: "disclosure"
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            visible: functionRow.selectable
                            text: "›"
                            font.pixelSize: Theme.glyphSize
                            color: Theme.secondaryText
                        }
                        Rectangle {
                            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                            height: 1
                            color: Theme.separator
                            visible: functionRow.index < functionRow.ListView.view.count - 1
                        }
                    }
                }
            }
        }
    }
}
