import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// A flat button of words: the answers of alerts and dialogs, a picker's 取消 and 完成,
// the lesser actions beside a primary one.
Button {
    flat: true
    font.pixelSize: Theme.buttonSize
    Material.foreground: Theme.action
}
