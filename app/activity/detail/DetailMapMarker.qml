// A round marker on the detail map: a filled circle with a white ring across its edge and a soft shadow.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    /// The circle's size, points; the ring is centred on its edge.
    property real diameter: 14
    property real ringWidth: 2
    property color fillColor: "steelblue"
    property color shadowColor: Qt.rgba(0, 0, 0, 0.3)
    property real shadowRadius: 3
    property real shadowOffsetY: 1

    implicitWidth: diameter + ringWidth
    implicitHeight: diameter + ringWidth

    SoftShadow {
        anchors.fill: parent
        cornerRadius: width / 2
        color: root.shadowColor
        radius: root.shadowRadius
        offsetY: root.shadowOffsetY
    }

    Rectangle {
        objectName: "markerRing"
        anchors.fill: parent
        radius: width / 2
        color: "white"
    }

    Rectangle {
        objectName: "markerFill"
        anchors.centerIn: parent
        width: root.diameter - root.ringWidth
        height: width
        radius: width / 2
        color: root.fillColor
    }
}
