// A round close button with an "xmark".
import QtQuick
import Vexlo.UI

Rectangle {
    id: button

    signal clicked

    width: 36
    height: 36
    radius: 18
    color: Colors.withOpacity(Colors.label, tap.pressed ? 0.16 : 0.08)

    Accessible.role: Accessible.Button
    //: Accessibility label of the button that closes a screen
    Accessible.name: qsTr("Close")
    Accessible.onPressAction: button.clicked()

    Symbol {
        anchors.centerIn: parent
        name: "xmark"
        size: 15
        weight: Font.DemiBold
        color: Colors.secondaryLabel
    }

    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
