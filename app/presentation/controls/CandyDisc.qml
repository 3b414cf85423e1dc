// A glossy coloured disc of diameter `size`, lit from the upper left, with a fine light rim and a soft shadow
// that is deeper and tighter in dark appearance.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    required property candyTint tint
    property real size: 28
    /// The current colour scheme; only the shadow depends on it.
    property bool dark: Appearance.isDark

    implicitWidth: size
    implicitHeight: size

    SoftShadow {
        objectName: "candyShadow"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        cornerRadius: root.size / 2
        color: Qt.rgba(0, 0, 0, CandyTints.shadowOpacity(root.dark))
        radius: CandyTints.shadowRadius(root.dark)
        offsetY: 1
    }
    CandyDiscCanvas {
        objectName: "candyDisc"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        centerColor: root.tint.center
        edgeColor: root.tint.edge
        rimColor: root.tint.rim
    }
}
