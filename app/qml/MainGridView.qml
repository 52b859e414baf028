import QtQuick
import QtQuick.Controls

// Grid menu: two columns of coloured squares.
Rectangle {
    id: view
    property var controller
    color: Theme.background

    GridView {
        id: grid
        anchors { fill: parent; margins: 12 }
        cellWidth: width / 2
        cellHeight: cellWidth
        model: view.controller ? view.controller.items : null
        delegate: Item {
            width: grid.cellWidth
            height: grid.cellHeight
            Rectangle {
                objectName: "gridItem_" + model.name
                anchors { fill: parent; margins: 6 }
                radius: 12
                color: model.color
                Label {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: model.name
                    color: "white"
                    font.pixelSize: 19
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.controller.selectItem(index)
                }
            }
        }
    }
}
