import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kova

// The one filled button of a screen: what goes ahead (下一步, 下單, 加入購物車...), in
// white on the accent as the confirmation's 確認下單. Material would pick the words'
// colour from the primary colour, which differs between the themes.
Button {
    id: button
    highlighted: true
    font.pixelSize: Theme.buttonSize
    Material.accent: Theme.accent
    contentItem: Label {
        text: button.text
        font: button.font
        color: button.enabled ? Theme.textOnPrimary : Theme.hint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
