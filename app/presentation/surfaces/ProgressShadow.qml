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
    readonly property real glowSigma: Math.max(blur / 2, 0.5)

    Behavior on progress {
        NumberAnimation { duration: 450; easing.type: Easing.OutCubic }
    }

    // Worked out on the CPU into a small texture (a blur loses nothing scaled up), redrawn only when it changes.
    behind: ProgressGlowBlur {
        objectName: "progressGlow"
        /// Half the line width plus three standard deviations of the blur: the room the glow needs.
        readonly property real spill: Math.ceil(root.lineWidth / 2 + 3 * root.glowSigma + 1)
        x: -spill
        y: -spill
        width: root.width + 2 * spill
        height: root.height + 2 * spill
        inset: spill
        lineWidth: root.lineWidth
        sigma: root.glowSigma
        cornerRadius: root.cornerRadius
        progress: root.progress
        color: root.currentColor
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
        cornerRadius: root.cornerRadius
    }
}
