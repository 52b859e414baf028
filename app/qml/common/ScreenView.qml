import QtQuick
import Kova

// What every screen's view tells the navigation stack that shows it. Each view adds
// its own `required property <Controller> controller`. A focus scope, so the field a
// view gives the keyboard keeps it when the stack makes the view current.
FocusScope {
    property alias color: background.color
    Rectangle {
        id: background
        anchors.fill: parent
        color: Theme.background
    }
    // Full-screen views (login, the tab bar) and dialogs draw no bar.
    property bool hidesNavigationBar: false
    // Shown over a dim of the screens beneath instead of covering them.
    property bool presentsAsDialog: false
    // A left bar item replaces the back button; Escape and Alt+Left tap it too.
    property string leftBarText: ""
    property string rightBarText: ""
    signal leftBarTapped()
    signal rightBarTapped()

    // The controller drawn here, as the stack that made the view knows it. The
    // navigator deletes a controller that has left only once its view is gone.
    property ViewController screen
    Component.onCompleted: if (screen) screen.setHasView(true)
    Component.onDestruction: Navigator.viewReleased(screen)
}
