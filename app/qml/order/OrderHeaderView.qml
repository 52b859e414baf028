import QtQuick
import Kova

// Header of a normal order.
ScreenView {
    id: view
    required property OrderHeaderViewController controller

    CustomerCreditBar {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        customerText: view.controller.customNameText
        creditText: view.controller.creditsText
    }

    RowList {
        id: list
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: footer.top; topMargin: 12 }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: FormRow {
            required property int index
            required property string key
            required property string name
            required property string value
            required property bool filled
            required property bool tappable
            objectName: "orderRow_" + key
            width: ListView.view.width
            caption: name
            valueText: value
            isFilled: filled
            isTappable: tappable
            last: index === ListView.view.count - 1
            onClicked: (ListView.view as RowList).rowTapped(index)
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 76
        color: Theme.card
        PrimaryButton {
            objectName: "nextButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("下一步")
            onClicked: view.controller.nextAction()
        }
    }
}
