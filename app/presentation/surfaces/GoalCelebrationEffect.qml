// A full-screen confetti burst each time `trigger` changes to 1 or more: 80 pieces fly out from a point a sixth
// of the height above the centre, spin, fall and fade in 2.5 s with one ease-out, and are gone after 3 s.
// Lay it over the whole screen; it never takes touches.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property int trigger: 0
    /// The main colour of the user's colour theme (the palette's eighth colour).
    property color themeColor: Colors.accentOrange
    /// 0 at the origin, 1 at the end of the flight: the one animated value all pieces follow.
    property real flight: 0
    readonly property alias controller: controller

    enabled: false // hit testing off for the whole effect
    Accessible.ignored: true

    GoalCelebrationController {
        id: controller
        trigger: root.trigger
        regionSize: Qt.size(root.width, root.height)
        themeColor: root.themeColor
        dark: Appearance.isDark
        onPiecesChanged: {
            flightAnimation.stop()
            root.flight = 0
        }
        onFlightStarted: flightAnimation.restart()
    }

    NumberAnimation {
        id: flightAnimation
        target: root
        property: "flight"
        from: 0
        to: 1
        duration: 2500
        // The platform's ease-out curve.
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Item {
        id: origin
        x: root.width / 2
        y: root.height / 2 - root.height / 6

        Repeater {
            model: controller.pieces
            delegate: Rectangle {
                id: piece
                required property color pieceColor
                required property real pieceWidth
                required property real pieceHeight
                required property real endX
                required property real endY
                required property real startRotation
                required property real endRotation
                objectName: "confettiPiece"
                width: piece.pieceWidth
                height: piece.pieceHeight
                x: piece.endX * root.flight - width / 2
                y: piece.endY * root.flight - height / 2
                rotation: piece.startRotation + piece.endRotation * root.flight
                opacity: 1 - root.flight
                radius: 2
                antialiasing: true
                color: piece.pieceColor
            }
        }
    }
}
