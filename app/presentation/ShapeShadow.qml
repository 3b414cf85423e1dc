// A drop shadow under a rounded shape of this item's size, moved by (offsetX, offsetY), blurred on the CPU so it
// draws the same on every renderer and is computed once per size.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    property color color: Qt.rgba(0, 0, 0, 0.1)
    property real radius: 0
    /// The framework's shadow radius.
    property real blur: 10
    property real offsetX: 0
    property real offsetY: 5

    ShadowCanvas {
        id: canvas
        x: -spill + root.offsetX
        y: -spill + root.offsetY
        width: root.width + 2 * spill
        height: root.height + 2 * spill
        color: root.color
        radius: root.radius
        blur: root.blur
    }
}
