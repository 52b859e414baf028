import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Order history: a period, a customer or an order number, and the orders found.
ScreenView {
    id: view
    required property OrderHistoryViewController controller

    Connections {
        target: view.controller
        function onFocusQueryField() { queryField.forceActiveFocus() }
    }

    Rectangle {
        id: form
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: formColumn.implicitHeight + 24
        color: Theme.card

        ColumnLayout {
            id: formColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
            spacing: 10

            // The period: either end may be picked; the earlier one is where it begins.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "startDateButton"
                    Layout.fillWidth: true
                    flat: true
                    text: view.controller.startDateText
                    font.pixelSize: Theme.detailSize
                    Accessible.name: qsTr("查詢時間") + " " + text
                    onClicked: view.controller.pickStartDateAction()
                }
                Label {
                    text: "–"
                    color: Theme.secondaryText
                }
                Button {
                    objectName: "endDateButton"
                    Layout.fillWidth: true
                    flat: true
                    text: view.controller.endDateText
                    font.pixelSize: Theme.detailSize
                    Accessible.name: qsTr("查詢時間") + " " + text
                    onClicked: view.controller.pickEndDateAction()
                }
            }

            TabBar {
                id: queryType
                objectName: "queryTypeSegmentedControl"
                Layout.fillWidth: true
                currentIndex: view.controller.queryType
                Material.accent: Theme.accent
                TabButton {
                    objectName: "queryByCustomer"
                    text: qsTr("依客戶")
                    onClicked: view.controller.queryTypeAction(0)
                }
                TabButton {
                    objectName: "queryByOrderNumber"
                    text: qsTr("依訂單編號")
                    onClicked: view.controller.queryTypeAction(1)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    id: queryField
                    objectName: "queryTypeInfoTextField"
                    Layout.fillWidth: true
                    text: view.controller.queryInfoText
                    placeholderText: view.controller.queryType === 0 ? qsTr("選擇客戶（全部）") : qsTr("輸入訂單編號")
                    // A customer is picked from the list, not typed.
                    readOnly: view.controller.queryType === 0
                    inputMethodHints: Qt.ImhPreferNumbers
                    Accessible.name: view.controller.queryType === 0 ? qsTr("依客戶") : qsTr("依訂單編號")
                    Accessible.description: placeholderText
                    onTextEdited: view.controller.queryFieldEdited(text)
                    onAccepted: view.controller.queryAction()
                    TapHandler {
                        enabled: view.controller.queryType === 0
                        onTapped: view.controller.queryFieldTapped()
                    }
                }
                PrimaryButton {
                    objectName: "queryButton"
                    text: qsTr("查詢")
                    enabled: !ProgressHost.shown
                    onClicked: view.controller.queryAction()
                }
            }
        }
    }

    RowList {
        id: results
        anchors { left: parent.left; right: parent.right; top: form.bottom; bottom: parent.bottom; topMargin: 8 }
        clip: true
        model: view.controller.rows
        onRowTapped: (row) => view.controller.selectRow(row)
        delegate: ItemDelegate {
            id: cell
            required property int index
            required property string time
            required property string customer
            required property string item
            required property string ordered
            required property string remaining
            objectName: "historyRow_" + index
            focusPolicy: Qt.StrongFocus
            width: ListView.view.width
            height: implicitContentHeight + 20
            Accessible.name: cell.customer + " " + cell.item
            Accessible.description: cell.time + " " + qsTr("開單數量 %1").arg(cell.ordered) + " "
                                    + qsTr("剩餘數量 %1").arg(cell.remaining)
            onClicked: (ListView.view as RowList).rowTapped(index)
            contentItem: ColumnLayout {
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: cell.customer
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                        color: Theme.text
                        elide: Text.ElideRight
                    }
                    Label {
                        text: cell.time
                        font.pixelSize: Theme.captionSize
                        color: Theme.secondaryText
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: cell.item
                    font.pixelSize: Theme.detailSize
                    color: Theme.text
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: qsTr("開單數量 %1").arg(cell.ordered)
                        font.pixelSize: Theme.captionSize
                        color: Theme.secondaryText
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        text: qsTr("剩餘數量 %1").arg(cell.remaining)
                        font.pixelSize: Theme.captionSize
                        color: Theme.accent
                    }
                }
            }
            background: Rectangle {
                color: cell.pressed ? Theme.pressed : Theme.card
                Rectangle {
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16 }
                    height: 1
                    color: Theme.separator
                }
            }
        }
        Label {
            anchors.centerIn: parent
            visible: results.count === 0
            text: qsTr("這段期間沒有訂單")
            color: Theme.secondaryText
            font.pixelSize: Theme.detailSize
        }
    }
}
