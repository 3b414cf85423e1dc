// SKELETON: the strip under the map during a replay (elevation profile and brand row).
import QtQuick

Item {
    property var altitudes: []
    property real progress: 0
    property color color: "steelblue"
    property bool hasUsableAltitudes: false
    implicitHeight: 160
}
