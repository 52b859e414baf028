import QtQuick
import QtQuick.Controls

// A list with a footer that says whether more rows can be loaded, and a signal when a
// person taps it. The footer reaches the list through ListView.view, as delegates do.
RowList {
    property string footerText
    signal footerTapped()

    footer: Item {
        width: ListView.view ? ListView.view.width : 0
        height: 56
        Text {
            objectName: "pagedListFooter"
            anchors.centerIn: parent
            text: parent.ListView.view ? (parent.ListView.view as PagedList).footerText : ""
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: (parent.ListView.view as PagedList).footerTapped()
            TapHandler { onTapped: (parent.parent.ListView.view as PagedList).footerTapped() }
        }
    }
}
