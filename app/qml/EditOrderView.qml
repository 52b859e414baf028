import QtQuick
import Kova

// One order line as labelled values (read-only when it shows a placed line).
ScreenView {
    id: view
    required property EditOrderViewController controller

    RowList {
        anchors { fill: parent; topMargin: 12 }
        clip: true
        model: view.controller.rows
        delegate: FormRow {
            required property int index
            required property string name
            required property string value
            objectName: "infoRow_" + index
            width: ListView.view.width
            caption: name
            valueText: value
            last: index === ListView.view.count - 1
        }
    }
}
