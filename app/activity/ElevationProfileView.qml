// SKELETON: the altitude along the route with the replay position.
import QtQuick

Item {
    property var altitudes: []
    property real progress: 0
    property color color: "steelblue"
    property bool hasValidData: false
}
