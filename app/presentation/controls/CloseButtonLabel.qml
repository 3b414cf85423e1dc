// The round close button's label: the symbol on a 40-point disc, white in light appearance and grey 0.15 in
// dark, with a soft shadow.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property string symbolName: "xmark"
    /// The symbol's text size (title 3).
    property real symbolSize: 20
    property bool dark: Appearance.isDark
    property color symbolColor: Colors.label

    implicitWidth: 40
    implicitHeight: 40

    SoftShadow {
        anchors.fill: parent
        cornerRadius: 20
        color: Qt.rgba(0, 0, 0, 0.1)
        radius: 10
        offsetY: 5
    }
    Rectangle {
        objectName: "closeDisc"
        anchors.fill: parent
        radius: 20
        antialiasing: true
        color: root.dark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
    }
    Symbol {
        anchors.centerIn: parent
        name: root.symbolName
        size: root.symbolSize
        weight: Font.DemiBold
        color: root.symbolColor
    }
}
