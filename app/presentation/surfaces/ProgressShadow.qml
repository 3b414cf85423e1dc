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

    // Blurred where the scene graph draws: nothing of it is painted on the CPU.
    behind: ShaderEffect {
        objectName: "progressGlow"
        /// Half the line width plus three standard deviations of the blur: the room the glow needs.
        readonly property real spill: Math.ceil(lineWidth / 2 + 3 * sigma + 1)
        readonly property size itemSize: Qt.size(width, height)
        readonly property real inset: spill
        readonly property real lineWidth: root.lineWidth
        readonly property real sigma: Math.max(root.blur / 2, 0.5)
        readonly property real cornerRadius: root.cornerRadius
        readonly property real progress: root.progress
        readonly property vector4d strokeColor: Qt.vector4d(root.currentColor.r, root.currentColor.g,
                                                             root.currentColor.b, root.currentColor.a)
        x: -spill
        y: -spill
        width: root.width + 2 * spill
        height: root.height + 2 * spill
        fragmentShader: "qrc:/qt/qml/Vexlo/Presentation/shaders/progressglow.frag.qsb"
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
