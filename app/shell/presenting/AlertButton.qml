// One button of an alert: blue text, semibold when it is the suggested choice.
import QtQuick
import Vexlo.UI

PlainButton {
    id: button

    property alias text: label.text
    property bool emphasized: false
    signal clicked

    height: parent ? parent.height : 44

    focusCornerRadius: 8
    Accessible.name: label.text
    onTriggered: button.clicked()

    Rectangle {
        anchors.fill: parent
        color: Colors.withOpacity(Colors.label, 0.08)
        visible: button.pressed
    }

    StyledText {
        id: label
        anchors.centerIn: parent
        textStyle: Typography.Body
        weight: button.emphasized ? Font.DemiBold : Font.Normal
        color: Colors.systemBlue
    }
}
