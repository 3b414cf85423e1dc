// A round mark for a social app: its initials on a colour drawn from its name.
import QtQuick
import Vexlo.UI

Rectangle {
    id: mark

    required property string name

    property real diameter: 44

    width: diameter
    height: diameter
    radius: diameter / 2
    color: Qt.hsla((Array.from(name).reduce((h, c) => (h * 31 + c.charCodeAt(0)) % 360, 7)) / 360, 0.55, 0.5, 1)
    Accessible.ignored: true

    StyledText {
        anchors.centerIn: parent
        fixedSize: mark.diameter * 0.36
        weight: Font.Bold
        design: Typography.Rounded
        color: "white"
        text: mark.name.split(" ").map(w => w.charAt(0)).join("").slice(0, 2)
    }
}
