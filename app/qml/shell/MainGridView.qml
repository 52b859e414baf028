import QtQuick
import QtQuick.Controls
import Kova

// Grid menu: two columns of coloured squares.
ScreenView {
    id: view
    required property MainMenuViewController controller

    RowGrid {
        id: grid
        anchors { fill: parent; margins: 12 }
        cellWidth: width / 2
        cellHeight: cellWidth
        model: view.controller.items
        delegate: Item {
            id: cell
            required property int index
            required property string name
            required property int tone
            width: (GridView.view as GridView).cellWidth
            height: (GridView.view as GridView).cellHeight
            Rectangle {
                objectName: "gridItem_" + cell.name
                anchors { fill: parent; margins: 6 }
                radius: 12
                color: cell.tone === 0 ? Theme.gridFirst : cell.tone === 1 ? Theme.gridSecond : Theme.gridThird
                activeFocusOnTab: true
                Keys.onReturnPressed: (cell.GridView.view as RowGrid).rowTapped(cell.index)
                Keys.onEnterPressed: (cell.GridView.view as RowGrid).rowTapped(cell.index)
                Keys.onSpacePressed: (cell.GridView.view as RowGrid).rowTapped(cell.index)
                border.width: activeFocus ? 3 : 0
                border.color: Theme.textOnPrimary
                Accessible.role: Accessible.Button
                Accessible.name: cell.name
                Accessible.focusable: true
                Accessible.onPressAction: (cell.GridView.view as RowGrid).rowTapped(cell.index)
                Label {
                    anchors.centerIn: parent
                    width: parent.width - 16
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: cell.name
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.headlineSize
                    font.bold: true
                }
                TapHandler {
                    onTapped: (cell.GridView.view as RowGrid).rowTapped(cell.index)
                }
            }
        }
        onRowTapped: (row) => view.controller.selectItem(row)
    }
}
