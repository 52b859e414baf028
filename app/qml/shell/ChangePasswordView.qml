import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kova

// Old password, then the new one twice.
ScreenView {
    id: view
    required property ChangePasswordViewController controller

    Component.onCompleted: oldPassword.forceActiveFocus()

    Flickable {
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: form
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }
            spacing: 6

            // Captions above the fields: a filled password field shows only dots.
            Label {
                text: qsTr("舊密碼")
                color: Theme.secondaryText
                font.pixelSize: Theme.captionSize
            }
            TextField {
                id: oldPassword
                objectName: "oldPasswordTextField"
                // The prompt inside says what the field is also to a screen reader,
                // which reads no name for a password field.
                placeholderText: qsTr("舊密碼")
                Accessible.name: placeholderText
                Accessible.description: placeholderText
                Layout.fillWidth: true
                echoMode: TextInput.Password
                text: view.controller.oldPassword
                onTextEdited: view.controller.oldPassword = text
                KeyNavigation.tab: newPassword
                onAccepted: newPassword.forceActiveFocus()
            }
            Label {
                text: qsTr("新密碼")
                color: Theme.secondaryText
                font.pixelSize: Theme.captionSize
            }
            TextField {
                id: newPassword
                objectName: "newPasswordTextField"
                // The prompt inside says what the field is also to a screen reader,
                // which reads no name for a password field.
                placeholderText: qsTr("新密碼")
                Accessible.name: placeholderText
                Accessible.description: placeholderText
                Layout.fillWidth: true
                echoMode: TextInput.Password
                text: view.controller.newPassword
                onTextEdited: view.controller.newPassword = text
                KeyNavigation.tab: confirmNewPassword
                onAccepted: confirmNewPassword.forceActiveFocus()
            }
            Label {
                text: qsTr("確認新密碼")
                color: Theme.secondaryText
                font.pixelSize: Theme.captionSize
            }
            TextField {
                id: confirmNewPassword
                objectName: "confirmNewPasswordTextField"
                // The prompt inside says what the field is also to a screen reader,
                // which reads no name for a password field.
                placeholderText: qsTr("確認新密碼")
                Accessible.name: placeholderText
                Accessible.description: placeholderText
                Layout.fillWidth: true
                echoMode: TextInput.Password
                text: view.controller.confirmNewPassword
                onTextEdited: view.controller.confirmNewPassword = text
                KeyNavigation.tab: changeButton
                onAccepted: view.controller.changePasswordAction()
            }
            PrimaryButton {
                id: changeButton
                objectName: "changePasswordButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.preferredHeight: 52
                text: qsTr("確認修改")
                KeyNavigation.tab: oldPassword
                Keys.onReturnPressed: view.controller.changePasswordAction()
                Keys.onEnterPressed: view.controller.changePasswordAction()
                onClicked: view.controller.changePasswordAction()
            }
        }
    }
}
