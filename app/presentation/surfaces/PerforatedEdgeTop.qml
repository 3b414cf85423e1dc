// A receipt's edge with semicircular tabs standing 4 points above the frame's top edge.
// Fill and/or stroke it; it is drawn antialiased at any scale and on every renderer.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    property alias fillColor: canvas.fillColor
    property alias strokeColor: canvas.strokeColor
    property alias lineWidth: canvas.lineWidth
    /// Dash lengths in points, on and off alternating.
    property alias dashPattern: canvas.dashPattern

    PerforatedEdgeTopCanvas {
        id: canvas
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
    }
}
