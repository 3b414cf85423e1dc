// The yearly goal's bar: a faint track, the reached share in the status colour, and the marker where today's
// pace would be.
import QtQuick
import Vexlo.UI
import Vexlo.Widgets.Charts

Item {
    id: root

    required property var entry
    property real barHeight: 10

    ChartWidgetFormat {
        id: format
    }

    implicitHeight: barHeight
    readonly property color statusColor: entry.statusColor

    ContinuousRectangle {
        objectName: "goalTrack"
        anchors.fill: parent
        radius: height / 2
        fillColor: Colors.withOpacity(Colors.secondaryLabel, 0.18)
    }
    LinearGradientFill {
        objectName: "goalFill"
        width: parent.width * root.entry.barFraction
        height: parent.height
        radius: height / 2
        colors: [Qt.lighter(root.statusColor, 1.2), root.statusColor]
    }
    Rectangle {
        objectName: "paceMarker"
        visible: root.entry.showsMarker
        x: format.markerOffset(root.width, root.entry.onPaceFraction)
        y: -3
        width: 3
        height: root.barHeight + 6
        color: Colors.secondaryLabel
    }
}
