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

    // Enter on a focused button or row does what a tap does (by themselves they answer
    // only Space); in a field Enter stays the field's.
    function pressFocused(): bool {
        return press(Window.activeFocusItem)
    }
    // Any focused control: buttons, switches, rows (untyped, as they share no type).
    function press(item) {
        if (!item || !item.enabled || typeof item.clicked !== "function"
                || typeof item.toggle !== "function")
            return false
        // A switch turns as Space turns it; a check box whose owner decides its state
        // (nextCheckState) only reports the click, as it does for a tap.
        if (item.checkable && item.nextCheckState === undefined) {
            item.toggle()
            item.toggled()
        }
        item.clicked()
        return true
    }
    Keys.onReturnPressed: (event) => event.accepted = pressFocused()
    Keys.onEnterPressed: (event) => event.accepted = pressFocused()

    // The controller drawn here, as the stack that made the view knows it. The
    // navigator deletes a controller that has left only once its view is gone.
    property ViewController screen
    Component.onCompleted: if (screen) screen.setHasView(true)
    Component.onDestruction: Navigator.viewReleased(screen)
}
