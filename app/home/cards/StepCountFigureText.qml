// A text of a step card that rolls its new value up into place, counting up, when it changes while `animate` is
// on; with it off a new value simply stands there.
import QtQuick
import Vexlo.UI
import Vexlo.Home

StyledText {
    id: root

    property bool animate: true
    /// How far below its place a new value starts, 0 once it has arrived.
    property real rollOffset: 0
    /// Whether the last change is still rolling in.
    readonly property bool rolling: roll.running

    transform: Translate { y: root.rollOffset }

    /// The value last shown: the first one (after a blank) stands there, as there is nothing for it to roll over.
    property string lastText

    onTextChanged: {
        const first = lastText.trim().length === 0
        lastText = root.text
        if (!animate || first)
            return
        roll.stop()
        rollOffset = height * 0.6
        opacity = 0
        roll.start()
    }

    ParallelAnimation {
        id: roll
        NumberAnimation {
            target: root
            property: "rollOffset"
            to: 0
            duration: Motion.defaultSpringDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.defaultSpringCurve
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: Motion.easeDuration
            easing.type: Easing.OutCubic
        }
    }
}
