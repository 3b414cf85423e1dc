// A full-width orange capsule button with white semibold text.
import QtQuick
import Vexlo.UI

Rectangle {
    id: button

    property alias text: label.text
    signal clicked

    height: 54
    radius: height / 2
    color: Colors.accentOrange
    opacity: tap.pressed ? 0.75 : 1

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.clicked()

    StyledText {
        id: label
        anchors.centerIn: parent
        textStyle: Typography.Headline
        design: Typography.Rounded
        color: "white"
    }

    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
