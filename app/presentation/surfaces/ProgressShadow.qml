// A glowing progress outline around a rounded card: it grows clockwise from the top centre as `progress`
// rises (a soft blurred stroke behind the content, a fine sharp one over it) and turns `completedColor` at 1.
import QtQuick
import Vexlo.Presentation

ContentModifier {
    id: root

    property real progress: 0
    property real lineWidth: 4
    property color inProgressColor: "orange"
    property color completedColor: "green"
    property real blur: 8
    property real cornerRadius: 20
    readonly property color currentColor: progress < 1 ? inProgressColor : completedColor

    Behavior on progress {
        NumberAnimation { duration: 450; easing.type: Easing.OutCubic }
    }

    behind: ProgressGlowCanvas {
        id: glow
        objectName: "progressGlow"
        x: -spill
        y: -spill
        width: root.width + 2 * spill
        height: root.height + 2 * spill
        progress: root.progress
        lineWidth: root.lineWidth
        color: root.currentColor
        blur: root.blur
        cornerRadius: root.cornerRadius
    }
    over: ProgressGlowCanvas {
        objectName: "progressLine"
        x: -spill
        y: -spill
        width: root.width + 2 * spill
        height: root.height + 2 * spill
        progress: root.progress
        lineWidth: 0.5
        color: root.currentColor
        blur: 0
        cornerRadius: root.cornerRadius
    }
}
