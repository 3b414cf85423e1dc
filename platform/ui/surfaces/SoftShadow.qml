// The soft shadow of a continuous rounded shape (the toolkit's shadow(color:radius:x:y:)), blurred on the CPU so it
// looks the same on every scene graph; put it first in the shape's parent, or give it z: -1.
import QtQuick
import Vexlo.UI

Item {
    id: root

    /// The shape that casts the shadow; the shadow takes its size (fill it, or anchor it yourself).
    property real cornerRadius: 0
    property color color: Qt.rgba(0, 0, 0, 0.33)
    /// The blur radius in points.
    property real radius: 10
    property real offsetX: 0
    property real offsetY: 0
    /// The shape itself drawn over its shadow, in one image: its colour (transparent draws the shadow alone) and
    /// a line inside its edge.
    property color fillColor: "transparent"
    property real borderWidth: 0
    property color borderColor: "transparent"

    ShadowCanvas {
        id: canvas
        objectName: "shadowCanvas"
        x: root.offsetX - canvas.spill
        y: root.offsetY - canvas.spill
        width: root.width + 2 * canvas.spill
        height: root.height + 2 * canvas.spill
        visible: root.color.a > 0 || root.fillColor.a > 0
        color: root.color
        radius: root.cornerRadius
        blur: root.radius
        fill: root.fillColor
        borderWidth: root.borderWidth
        borderColor: root.borderColor
        fillOffset: Qt.point(-root.offsetX, -root.offsetY)
    }
}
