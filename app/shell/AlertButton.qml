// One button of an alert: blue text, semibold when it is the suggested choice.
import QtQuick
import Vexlo.UI

Item {
    id: button

    property alias text: label.text
    property bool emphasized: false
    signal clicked

    height: parent ? parent.height : 44

    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        color: Colors.withOpacity(Colors.label, 0.08)
        visible: tap.pressed
    }

    StyledText {
        id: label
        anchors.centerIn: parent
        textStyle: Typography.Body
        weight: button.emphasized ? Font.DemiBold : Font.Normal
        color: Colors.systemBlue
    }

    TapHandler {
        id: tap
        onTapped: button.clicked()
    }
}
