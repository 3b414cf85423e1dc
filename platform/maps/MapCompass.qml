// The map's compass: it shows while the map is turned away from north, points north, and turns the map back when
// tapped.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Maps

PlainButton {
    id: root

    required property MapView map

    implicitWidth: 40
    implicitHeight: 40
    opacity: root.map.northUp ? 0 : 1
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation {
            duration: Motion.quickDuration
        }
    }

    Accessible.name: root.map.compassLabel
    onTriggered: root.map.resetHeading(Motion.easeDuration)

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Colors.secondarySystemGroupedBackground
        border.color: Colors.separator
        border.width: 0.5
    }

    Shape {
        id: needle

        objectName: "compassNeedle"
        width: 10
        height: 28
        anchors.centerIn: parent
        rotation: -root.map.camera.heading
        antialiasing: true

        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Colors.systemRed
            startX: needle.width / 2
            startY: 0
            PathLine { x: needle.width; y: needle.height / 2 }
            PathLine { x: 0; y: needle.height / 2 }
            PathLine { x: needle.width / 2; y: 0 }
        }
        ShapePath {
            strokeWidth: 0
            strokeColor: "transparent"
            fillColor: Colors.systemGray2
            startX: needle.width / 2
            startY: needle.height
            PathLine { x: needle.width; y: needle.height / 2 }
            PathLine { x: 0; y: needle.height / 2 }
            PathLine { x: needle.width / 2; y: needle.height }
        }
    }
}
