// The map button that centres the map on the user and keeps following them until they pan.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Maps

PlainButton {
    id: root

    required property MapView map

    implicitWidth: 40
    implicitHeight: 40
    enabled: root.map.hasUserLocation
    opacity: enabled ? 1 : 0.5

    focusCornerRadius: 8
    Accessible.name: root.map.userLocationButtonLabel
    onTriggered: root.map.followsUserLocation = true

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Colors.secondarySystemGroupedBackground
        border.color: Colors.separator
        border.width: 0.5
    }

    Symbol {
        objectName: "userLocationSymbol"
        anchors.centerIn: parent
        name: "location.north.line"
        size: 17
        color: root.map.followsUserLocation ? Colors.systemBlue : Colors.label
    }
}
