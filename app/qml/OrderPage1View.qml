import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Header of a normal order.
Rectangle {
    id: view
    property var controller
    color: Theme.background

    CustomerCreditBar {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top }
        customerText: view.controller ? view.controller.customNameText : ""
        creditText: view.controller ? view.controller.creditsText : ""
    }

    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: footer.top; topMargin: 12 }
        clip: true
        model: view.controller ? view.controller.rows : null
        delegate: FormRow {
            objectName: "orderRow_" + model.key
            width: list.width
            caption: model.name
            value: model.value
            filled: model.filled
            tappable: model.tappable
            last: index === list.count - 1
            onClicked: view.controller.selectRow(index)
        }
    }

    Rectangle {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 76
        color: Theme.card
        Button {
            objectName: "nextButton"
            anchors { fill: parent; margins: 12 }
            text: qsTr("下一步")
            font.pixelSize: 17
            highlighted: true
            Material.accent: Theme.accent
            onClicked: view.controller.nextAction()
        }
    }
}
