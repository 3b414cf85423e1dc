// A ticket or stamp: a rectangle whose four corners are bitten out by concave quarter circles of `notchRadius`.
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
    property alias notchRadius: canvas.notchRadius
    property alias insetAmount: canvas.insetAmount
    /// Strokes the shape inset by half the line width, so the border lies inside the frame.
    property alias strokeInsideBorder: canvas.strokeInsideBorder

    NotchedRectangleCanvas {
        id: canvas
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
    }
}
