// A circular capacity gauge: a faint ring and, clockwise from the top, a ring trimmed to the value's share of
// the range (clamped to it).
import QtQuick
import Vexlo.UI

Item {
    id: root

    property real value: 0
    property real minimumValue: 0
    property real maximumValue: 1
    property color tint: Colors.label
    property color trackColor: Colors.withOpacity(tint, 0.25)
    property real lineWidth: 6

    readonly property real fraction: maximumValue > minimumValue
                                     ? Math.max(0, Math.min(1, (value - minimumValue) / (maximumValue - minimumValue)))
                                     : 0

    implicitWidth: 50
    implicitHeight: 50

    TrimmedStroke {
        anchors.fill: parent
        inset: root.lineWidth / 2
        lineWidth: root.lineWidth
        color: root.trackColor
    }
    TrimmedStroke {
        objectName: "gaugeFill"
        anchors.fill: parent
        rotation: -90
        inset: root.lineWidth / 2
        lineWidth: root.lineWidth
        color: root.tint
        to: root.fraction
    }
}
