// One entry of a `MenuPopup`: a row that is chosen when tapped, or when the keys have highlighted it and Return,
// Enter or Space is pressed; pressed or highlighted, it shows a faint fill.
import QtQuick
import Vexlo.UI

Rectangle {
    id: entry

    /// Set by the menu while its keys have this entry highlighted.
    property bool highlighted: false
    property color fill: Colors.withOpacity(Colors.label, 0.1)
    readonly property bool pressed: tap.pressed

    signal activated()

    height: 44
    radius: 10
    color: pressed || highlighted ? fill : "transparent"
    Accessible.role: Accessible.MenuItem
    Accessible.onPressAction: entry.activated()

    TapHandler {
        id: tap
        onTapped: entry.activated()
    }
}
