// A receipt's torn edge: semicircular bites into the strip's top edge 4 points down; the top 4 points stay empty.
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

    PerforatedEdgeCanvas {
        id: canvas
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
    }
}
