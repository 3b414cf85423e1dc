// Holds one onboarding screen during the push: it slides in from the trailing edge while fading in, and out
// towards the leading edge while fading out, then goes.
import QtQuick

Item {
    id: slot

    readonly property alias body: body
    /// 1: off to the trailing side, 0: in place, -1: off to the leading side.
    property real phase: 0

    function leave() {
        enabled = false;
        phase = -1;
        gone.start();
    }

    anchors.fill: parent
    opacity: 1 - Math.abs(phase)
    Behavior on phase {
        NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
    }

    Item {
        id: body
        width: slot.width
        height: slot.height
        x: slot.phase * slot.width
    }

    Timer {
        id: gone
        interval: 320
        onTriggered: slot.destroy()
    }
}
