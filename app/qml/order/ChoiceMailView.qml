import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// The recipients of one line: one of the required members, any of the contacts.
ScreenView {
    id: view
    required property ChoiceMailViewController controller
    rightBarText: qsTr("儲存")
    onRightBarTapped: controller.saveAction()

    RowList {
        anchors.fill: parent
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        section.property: "section"
        section.delegate: Label {
            required property string section
            width: ListView.view.width
            height: 44
            leftPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: section
            font.pixelSize: Theme.captionSize
            color: Theme.secondaryText
        }
        delegate: ItemDelegate {
            id: member
            required property int index
            required property string name
            required property string mail
            required property bool ticked
            required property bool oneOf
            objectName: "member_" + index
            focusPolicy: Qt.StrongFocus
            width: ListView.view.width
            height: 56
            onClicked: (ListView.view as RowList).rowTapped(index)
            // Read as what it is: one of the required members, or any of the contacts.
            Accessible.role: oneOf ? Accessible.RadioButton : Accessible.CheckBox
            Accessible.name: name
            Accessible.description: mail
            Accessible.checkable: true
            Accessible.checked: ticked
            contentItem: RowLayout {
                // The mark says how the section is chosen before anything is ticked: a
                // radio mark among the required members, a check box among the contacts.
                RadioButton {
                    objectName: "memberRadio_" + member.index
                    visible: member.oneOf
                    checked: member.ticked
                    focusPolicy: Qt.NoFocus
                    Accessible.ignored: true
                    Material.accent: Theme.accent
                    onClicked: (member.ListView.view as RowList).rowTapped(member.index)
                }
                CheckBox {
                    objectName: "memberCheck_" + member.index
                    visible: !member.oneOf
                    checked: member.ticked
                    // The controller decides; the box shows its answer.
                    nextCheckState: () => member.ticked ? Qt.Checked : Qt.Unchecked
                    focusPolicy: Qt.NoFocus
                    Accessible.ignored: true
                    Material.accent: Theme.accent
                    onClicked: (member.ListView.view as RowList).rowTapped(member.index)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label { text: member.name; font.pixelSize: Theme.bodySize; color: Theme.text }
                    Label {
                        Layout.fillWidth: true
                        text: member.mail
                        font.pixelSize: Theme.captionSize
                        color: Theme.secondaryText
                        elide: Text.ElideRight
                    }
                }
            }
            background: Rectangle {
                color: member.pressed ? Theme.pressed : Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
            }
        }
    }
}
