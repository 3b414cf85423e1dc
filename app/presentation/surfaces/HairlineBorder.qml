// A half-point outline of a rounded rectangle, centred on the shape's edge; secondary at half opacity unless
// the caller gives a colour (the coloured variant).
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Rectangle {
    property real cornerRadius: 0
    property color strokeColor: Colors.withOpacity(Colors.secondary, 0.5)

    // A Rectangle's border lies inside its bounds: grow by a quarter point so the stroke straddles the edge.
    anchors.fill: parent
    anchors.margins: -0.25
    radius: cornerRadius > 0 ? cornerRadius + 0.25 : 0
    color: "transparent"
    border.width: 0.5
    border.color: strokeColor
    antialiasing: true
}
