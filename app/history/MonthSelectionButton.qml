// The capsule chip of one month (or one year) in the history screen's strip: the primary colour with the text
// inverted when selected, the chip colour otherwise.
import QtQuick
import Vexlo.UI

PlainButton {
    id: chip

    /// The chip's text: the abbreviated month name ("Mar") or a year.
    property string text
    property bool isSelected: false
    readonly property bool dark: Appearance.isDark

    signal clicked()

    implicitWidth: label.implicitWidth + 40
    implicitHeight: label.implicitHeight + 24

    Accessible.name: text
    Accessible.checked: isSelected
    onTriggered: chip.clicked()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: chip.isSelected ? Colors.primary : chip.dark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
        opacity: chip.pressed ? 0.7 : 1
    }
    StyledText {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textStyle: Typography.Body
        weight: chip.isSelected ? Font.DemiBold : Font.Medium
        design: Typography.Rounded
        color: chip.isSelected ? (chip.dark ? "black" : "white") : Colors.primary
    }
}
