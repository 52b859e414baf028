import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

Rectangle {
    id: view
    property var controller
    property bool hidesNavigationBar: true
    color: Theme.primary

    ColumnLayout {
        // Light fields and underlines on the dark background.
        Material.theme: Material.Dark
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors.margins: 32
        spacing: 14

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "KOVA"
            color: "white"
            font.pixelSize: 44
            font.bold: true
            font.letterSpacing: 6
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 28
            text: qsTr("科瓦水泥 電子下單")
            color: "#c9d6e2"
            font.pixelSize: 16
        }

        TextField {
            id: userName
            objectName: "userNameTextField"
            Layout.fillWidth: true
            placeholderText: qsTr("帳號")
            text: view.controller ? view.controller.userName : ""
            onTextEdited: view.controller.userName = text
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            color: "white"
            placeholderTextColor: "#9fb3c6"
            Material.accent: Theme.accent
            KeyNavigation.tab: password
            onAccepted: password.forceActiveFocus()
        }
        TextField {
            id: password
            objectName: "passwordTextField"
            Layout.fillWidth: true
            placeholderText: qsTr("密碼")
            echoMode: TextInput.Password
            text: view.controller ? view.controller.password : ""
            onTextEdited: view.controller.password = text
            color: "white"
            placeholderTextColor: "#9fb3c6"
            Material.accent: Theme.accent
            onAccepted: view.controller.loginAction()
        }
        Button {
            id: loginButton
            objectName: "loginButton"
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.preferredHeight: 52
            text: qsTr("登入")
            font.pixelSize: 17
            highlighted: true
            Material.accent: Theme.accent
            Material.foreground: "white"
            onClicked: view.controller.loginAction()
        }
    }
}
