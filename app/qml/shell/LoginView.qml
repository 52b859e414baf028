import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

ScreenView {
    id: view
    required property LoginViewController controller
    hidesNavigationBar: true
    color: Theme.primary

    // Typing works at once: the user field has the keyboard when the screen shows, and
    // again when it shows after a logout.
    Component.onCompleted: userName.forceActiveFocus()
    onVisibleChanged: if (visible) userName.forceActiveFocus()

    ColumnLayout {
        // Light fields and underlines on the dark background.
        Material.theme: Material.Dark
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors.margins: 32
        spacing: 14

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "KOVA"
            color: Theme.textOnPrimary
            font.pixelSize: Theme.displaySize
            font.bold: true
            font.letterSpacing: 6
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 28
            text: qsTr("科瓦水泥 電子下單")
            color: Theme.secondaryOnPrimary
            font.pixelSize: Theme.bodySize
        }

        TextField {
            id: userName
            objectName: "userNameTextField"
            Layout.fillWidth: true
            placeholderText: qsTr("帳號")
            Accessible.name: placeholderText
            Accessible.description: placeholderText
            text: view.controller.userName
            onTextEdited: view.controller.userName = text
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            color: Theme.textOnPrimary
            placeholderTextColor: Theme.hintOnPrimary
            Material.accent: Theme.accent
            KeyNavigation.tab: password
            onAccepted: password.forceActiveFocus()
        }
        TextField {
            id: password
            objectName: "passwordTextField"
            Layout.fillWidth: true
            placeholderText: qsTr("密碼")
            Accessible.name: placeholderText
            Accessible.description: placeholderText
            echoMode: TextInput.Password
            text: view.controller.password
            onTextEdited: view.controller.password = text
            color: Theme.textOnPrimary
            placeholderTextColor: Theme.hintOnPrimary
            Material.accent: Theme.accent
            KeyNavigation.tab: loginButton
            onAccepted: view.controller.loginAction()
        }
        Button {
            id: loginButton
            objectName: "loginButton"
            Layout.fillWidth: true
            Layout.topMargin: 18
            Layout.preferredHeight: 52
            text: qsTr("登入")
            font.pixelSize: Theme.buttonSize
            highlighted: true
            // Flat on the dark screen: its shadow hardly shows there, and drawing it is a
            // layer and a shader effect the first frame would wait for.
            Material.elevation: 0
            Material.accent: Theme.accent
            Material.foreground: Theme.textOnPrimary
            KeyNavigation.tab: userName
            Keys.onReturnPressed: view.controller.loginAction()
            Keys.onEnterPressed: view.controller.loginAction()
            onClicked: view.controller.loginAction()
            // Keyboard focus shows as a ring, so a person tabbing through sees where it is.
            Rectangle {
                objectName: "loginFocusRing"
                anchors { fill: parent; margins: 2 }
                visible: loginButton.visualFocus
                color: "transparent"
                border.color: Theme.textOnPrimary
                border.width: 2
                radius: 4
            }
        }
    }
}
