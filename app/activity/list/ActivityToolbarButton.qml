// One symbol button of the Activity toolbar's glass group, 44 points square.
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: button

    property string symbol
    property color tint: Colors.label
    signal clicked()

    width: 44
    height: 44
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (button.enabled)
        button.clicked()

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: Colors.withOpacity(Colors.label, tap.pressed ? 0.12 : 0)
    }
    Symbol {
        anchors.centerIn: parent
        // A button whose label is a view of its own (the avatar) names no symbol.
        visible: button.symbol.length > 0
        name: button.symbol
        size: 20
        weight: Font.Medium
        color: button.tint
    }
    TapHandler {
        id: tap
        enabled: button.enabled
        onTapped: button.clicked()
    }
}
