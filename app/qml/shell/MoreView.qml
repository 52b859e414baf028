import QtQuick
import Kova

// The More tab's menu.
ScreenView {
    id: view
    required property MoreViewController controller

    RowList {
        anchors { fill: parent; topMargin: 12 }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: DetailRow {
            required property int index
            required property string name
            required property string detail
            required property bool selectable
            objectName: "moreRow_" + name
            width: ListView.view.width
            caption: name
            detailText: detail
            isTappable: selectable
            last: index === ListView.view.count - 1
            onClicked: if (selectable) (ListView.view as RowList).rowTapped(index)
        }
    }
}
