// A linear capacity gauge: a capsule track and, from its leading end, a capsule filled to the value's share of
// the range (clamped to it). Labels are the caller's.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property real value: 0
    property real minimumValue: 0
    property real maximumValue: 1
    /// The fill colour; the track is the same colour, faint.
    property color tint: Colors.label
    property color trackColor: Colors.withOpacity(tint, 0.25)

    readonly property real fraction: maximumValue > minimumValue
                                     ? Math.max(0, Math.min(1, (value - minimumValue) / (maximumValue - minimumValue)))
                                     : 0

    implicitWidth: 120
    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.trackColor
    }
    Rectangle {
        objectName: "gaugeFill"
        // Never narrower than it is high, so a small value still reads as a rounded dot.
        width: root.fraction > 0 ? Math.max(height, root.width * root.fraction) : 0
        height: parent.height
        radius: height / 2
        color: root.tint
        visible: root.fraction > 0
    }
}
