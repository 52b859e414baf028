import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Searchable pick list: the owner narrows the rows, a tap picks one.
Rectangle {
    id: view
    property var controller
    color: Theme.background
    readonly property string leftBarText: qsTr("關閉")
    readonly property string rightBarText: controller && controller.showReload ? qsTr("重新整理") : ""
    function leftBarAction() { controller.closeAction() }
    function rightBarAction() { controller.reloadAction() }

    Connections {
        target: view.controller
        function onEndEditing() { search.focus = false }
    }

    Rectangle {
        id: searchBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 60
        color: Theme.card
        RowLayout {
            anchors { fill: parent; leftMargin: 12; rightMargin: 8 }
            spacing: 4
            TextField {
                id: search
                objectName: "searchField"
                Layout.fillWidth: true
                placeholderText: view.controller ? view.controller.searchPlaceholder : ""
                text: view.controller ? view.controller.searchText : ""
                font.pixelSize: 16
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: view.controller.searchTextEdited(text)
                onAccepted: view.controller.searchButtonAction()
            }
            Button {
                objectName: "searchCancelButton"
                visible: view.controller && view.controller.showsCancelButton
                flat: true
                text: qsTr("取消")
                onClicked: view.controller.cancelSearchAction()
            }
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: Theme.separator
        }
    }

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: searchBar.bottom; bottom: parent.bottom }
        clip: true
        model: view.controller ? view.controller.rows : null
        delegate: ItemDelegate {
            objectName: "selectRow_" + index
            width: list.width
            height: 66
            onClicked: view.controller.selectRow(index)
            contentItem: ColumnLayout {
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: model.title
                    color: Theme.text
                    font.pixelSize: 17
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: model.detail
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            background: Rectangle {
                color: parent.pressed ? "#e8ebef" : Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
            }
        }
        Label {
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("沒有資料")
            color: Theme.secondaryText
            font.pixelSize: 15
        }
    }
}
