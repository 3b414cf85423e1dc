// The user's position on the map: a blue dot ringed in white inside a soft halo, while the position is known.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Maps

MapAnnotation {
    id: root

    required property MapView map

    coordinate: root.map.userLocation
    visible: root.map.hasUserLocation
    width: 22
    height: 22

    Rectangle {
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: Qt.rgba(Colors.systemBlue.r, Colors.systemBlue.g, Colors.systemBlue.b, 0.16)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
    }
    Rectangle {
        objectName: "userLocationDot"
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 8
        color: Colors.systemBlue
    }
}
