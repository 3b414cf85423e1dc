// One symbol button of the history toolbar's group, 44 points square.
import QtQuick
import Vexlo.UI

Item {
    id: button

    property string symbol
    signal clicked()

    width: 44
    height: 44
    Accessible.role: Accessible.Button
    Accessible.onPressAction: button.clicked()
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: Colors.withOpacity(Colors.label, tap.pressed ? 0.12 : 0)

        FocusRing {
            target: button
            cornerRadius: 18
        }
    }
    Symbol {
        anchors.centerIn: parent
        // A button whose label is a view of its own (the avatar) names no symbol.
        visible: button.symbol.length > 0
        name: button.symbol
        size: 20
        weight: Font.Medium
        color: Colors.label
    }
    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
