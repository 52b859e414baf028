import QtQuick
import Kova

// The company's contact details; the telephone rows dial.
ScreenView {
    id: view
    required property ContactUsViewController controller

    RowList {
        anchors { fill: parent; topMargin: 12 }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: DetailRow {
            required property int index
            required property string name
            required property string detail
            required property bool dials
            objectName: "contactRow_" + index
            width: ListView.view.width
            caption: name
            detailText: detail
            isTappable: dials
            mark: "☎"
            last: index === ListView.view.count - 1
            onClicked: (ListView.view as RowList).rowTapped(index)
        }
    }
}
