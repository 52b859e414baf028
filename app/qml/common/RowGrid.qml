import QtQuick

// The grid form of RowList: items report taps through the grid.
GridView {
    signal rowTapped(int row)
}
