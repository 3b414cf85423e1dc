// A ticket's tear band: filled, it leaves a half-circle hole in the middle of each side edge.
// It is drawn antialiased at any scale and on every renderer.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    property alias fillColor: canvas.fillColor
    property alias notchRadius: canvas.notchRadius

    TicketPerforatedDividerCanvas {
        id: canvas
        objectName: "ticketDividerShape"
        x: -margin
        y: -margin
        width: root.width + 2 * margin
        height: root.height + 2 * margin
    }
}
