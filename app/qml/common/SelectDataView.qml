import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Searchable pick list: the owner narrows the rows, a tap picks one.
ScreenView {
    id: view
    required property SelectDataViewController controller
    leftBarText: qsTr("關閉")
    rightBarText: controller.showReload ? qsTr("重新整理") : ""
    onLeftBarTapped: controller.closeAction()
    onRightBarTapped: controller.reloadAction()
    readonly property color shadedRow: Theme.pressed
    // The search field has the keyboard as soon as the list shows.
    Component.onCompleted: search.forceActiveFocus()

    Connections {
        target: view.controller
        // The search is done: Down and Enter go on in the rows.
        function onEndEditing() {
            list.currentIndex = -1
            list.forceActiveFocus()
        }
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
                placeholderText: view.controller.searchPlaceholder
                text: view.controller.searchText
                font.pixelSize: Theme.bodySize
                inputMethodHints: Qt.ImhNoPredictiveText
                Accessible.name: view.controller.title
                Accessible.description: placeholderText
                Accessible.searchEdit: true
                onTextEdited: view.controller.searchTextEdited(text)
                onAccepted: view.controller.searchButtonAction()
                // Down goes on into the rows, for picking with the keyboard.
                Keys.onDownPressed: {
                    if (list.count > 0) {
                        list.currentIndex = 0
                        list.forceActiveFocus()
                    }
                }
            }
            Button {
                objectName: "searchCancelButton"
                visible: view.controller.showsCancelButton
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

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: searchBar.bottom; bottom: parent.bottom }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        // Up and Down move through the rows, Enter picks one; Up from the first row
        // goes back to the search field.
        keyNavigationEnabled: true
        Keys.onReturnPressed: if (currentIndex >= 0) rowTapped(currentIndex)
        Keys.onEnterPressed: if (currentIndex >= 0) rowTapped(currentIndex)
        Keys.onUpPressed: (event) => {
            if (currentIndex <= 0)
                search.forceActiveFocus()
            else
                decrementCurrentIndex()
        }
        // Rows are few and light: the view makes only those on screen and reuses
        // them while the list scrolls. One tap handler serves every row: it finds
        // the row under the finger, so a row carries no input handling of its own.
        reuseItems: true
        Accessible.role: Accessible.List
        Accessible.name: view.controller.title
        TapHandler {
            id: rowTap
            function rowAt(position: point): int {
                const inList = rowTap.parent.mapToItem(list.contentItem, position)
                return list.indexAt(inList.x, inList.y)
            }
            onPressedChanged: list.pressedRow = pressed ? rowAt(point.position) : -1
            onTapped: (eventPoint) => {
                const row = rowAt(eventPoint.position)
                if (row >= 0)
                    list.rowTapped(row)
            }
        }
        // The rows' white, and the shade of the row under a finger or with the keyboard,
        // are drawn once for the list rather than by every row, beneath the rows.
        Rectangle {
            parent: list.contentItem
            width: list.width
            height: list.contentHeight
            z: -1
            color: Theme.card
            Rectangle {
                readonly property Item row: list.pressedRow >= 0 ? list.itemAtIndex(list.pressedRow) : null
                visible: row !== null
                y: row ? row.y : 0
                width: parent.width
                height: row ? row.height : 0
                color: view.shadedRow
            }
            Rectangle {
                readonly property Item row: list.activeFocus ? list.currentItem : null
                visible: row !== null
                y: row ? row.y : 0
                width: parent.width
                height: row ? row.height : 0
                color: view.shadedRow
            }
        }
        // A small heading over the rows that have one (the user's recent customers);
        // the rows under none that follow them are set apart by a narrow band.
        section.property: "section"
        section.delegate: Text {
            required property string section
            width: ListView.view.width
            height: section.length > 0 ? 30 : 10
            verticalAlignment: Text.AlignBottom
            leftPadding: 16
            bottomPadding: 4
            text: section
            color: Theme.secondaryText
            font.pixelSize: Theme.captionSize
            Rectangle {
                anchors.fill: parent
                z: -1
                color: Theme.background
            }
        }
        // A row is its name, with the number line and the separator inside it: the
        // fewest items the view makes and refills as the list scrolls.
        delegate: Text {
            id: row
            required property int index
            required property string title
            required property string detail
            objectName: "selectRow_" + index
            width: ListView.view.width
            height: 66
            // The name's line ends 1 above the middle.
            verticalAlignment: Text.AlignBottom
            bottomPadding: height / 2 + 1
            leftPadding: 16
            rightPadding: 16
            text: row.title
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: Theme.titleSize
            elide: Text.ElideRight
            // The list's one tap handler picks rows; a screen reader picks them here.
            Accessible.role: Accessible.ListItem
            Accessible.name: row.title
            Accessible.description: row.detail
            Accessible.onPressAction: (row.ListView.view as RowList).rowTapped(row.index)
            Text {
                anchors { left: parent.left; right: parent.right; top: parent.verticalCenter; leftMargin: 16; rightMargin: 16; topMargin: 1 }
                text: row.detail
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: Theme.captionSize
                elide: Text.ElideRight
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                height: 1
                color: Theme.separator
            }
        }
        Label {
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("沒有資料")
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }
}
