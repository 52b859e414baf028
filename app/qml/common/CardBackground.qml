import QtQuick
import Kova

// The ground of a card: a row standing on its own with a margin around it (contracts,
// contract items, confirmation lines), darker while a finger is on it.
Rectangle {
    property bool pressed: false
    radius: 12
    color: pressed ? Theme.pressed : Theme.card
}
