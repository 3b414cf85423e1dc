// One action of the share sheet's toolbar (system version 26 and later): the symbol alone on a round glass
// button, tinted, or plain glass when `tint` is transparent.
import QtQuick
import Vexlo.UI

PlainButton {
    id: root

    required property string symbolName
    /// The accessible name of the action.
    required property string label
    property color tint: "transparent"
    property color symbolColor: "white"

    signal clicked()

    width: 44
    height: 44
    Accessible.name: label
    onTriggered: root.clicked()

    GlassSurface {
        anchors.fill: parent
        interactive: true
        pressed: root.pressed
        cornerRadius: width / 2
        tint: root.tint
    }
    Symbol {
        anchors.centerIn: parent
        name: root.symbolName
        size: 17
        weight: Font.DemiBold
        color: root.symbolColor
    }
}
