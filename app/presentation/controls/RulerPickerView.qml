// Picks a whole number by sliding a ruler under a fixed marker: one tick per permitted value, taller labelled
// ticks at multiples of `majorEvery`. Drags and flings come to rest on a tick; the mouse wheel moves one tick
// per notch and a touchpad scrolls continuously, snapping when it stops; the keys step it as a slider's do.
// Writes `value` and emits `moved`.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    required property real lower
    required property real upper
    property real step: 1
    property real majorEvery: 1
    /// The chosen value, owned by the caller; the ruler writes it (keeping the caller's binding) and emits `moved`.
    property alias value: controller.value
    property color accent: Colors.accentOrange
    /// Width of one tick slot, the distance between neighbouring tick centres.
    property real tickUnit: 14
    readonly property alias controller: controller

    signal moved()

    implicitHeight: 84
    implicitWidth: 320
    Accessible.role: Accessible.Slider
    Accessible.name: controller.label(root.value)
    Accessible.onIncreaseAction: list.stepBy(1)
    Accessible.onDecreaseAction: list.stepBy(-1)
    // As the desktop's sliders: Right and Up a tick on, Left and Down a tick back, Page Up and Page Down from one
    // labelled tick to the next, Home and End to either end.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        const ticks = KeySteps.slider(event.key, Math.max(1, Math.round(root.majorEvery / Math.max(root.step, 1))))
        if (ticks === 0)
            return
        event.accepted = true
        list.stepBy(ticks)
    }

    FocusRing {
        cornerRadius: 12
    }

    RulerPickerController {
        id: controller
        haptics: Haptics
        lower: root.lower
        upper: root.upper
        step: root.step
        majorEvery: root.majorEvery
        onValueWritten: root.moved()
        onCenteredTickChanged: list.follow()
    }

    ListView {
        id: list
        objectName: "rulerList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        model: controller.ticks
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        flickDeceleration: 4000
        maximumFlickVelocity: 6000
        // The slot under the centre is the current one; margins let the first and last reach it.
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: (width - root.tickUnit) / 2
        preferredHighlightEnd: (width + root.tickUnit) / 2
        snapMode: ListView.SnapToItem
        highlightMoveDuration: 120
        cacheBuffer: 600
        property bool settling: false

        function follow() {
            const index = controller.centeredIndex
            if (index >= 0 && index !== currentIndex) {
                settling = true
                currentIndex = index
                settling = false
            }
        }
        function stepBy(delta) {
            const index = Math.max(0, Math.min(count - 1, currentIndex + delta))
            if (index !== currentIndex)
                controller.scrolledTo(index)
        }

        onCurrentIndexChanged: {
            if (!settling && (moving || dragging || settle.running))
                controller.scrolledTo(currentIndex)
        }
        onMovementEnded: controller.scrolledTo(currentIndex)

        delegate: Item {
            id: slot
            required property bool major
            required property string label
            width: root.tickUnit
            height: 84

            Rectangle {
                id: mark
                objectName: slot.major ? "majorTick" : "minorTick"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: slot.major ? 2 : 1.4
                height: slot.major ? 26 : 14
                radius: width / 2
                antialiasing: true
                color: slot.major ? Colors.withOpacity(Colors.primary, 0.55) : Colors.withOpacity(Colors.secondary, 0.35)
            }
            StyledText {
                objectName: "tickLabel"
                visible: slot.major
                anchors.horizontalCenter: parent.horizontalCenter
                y: mark.y + mark.height + 6
                text: slot.label
                textStyle: Typography.Caption2
                color: Colors.secondary
                wrapMode: Text.NoWrap
            }
        }

        // Vertical mouse wheels and horizontal touchpad swipes both move the ruler.
        WheelHandler {
            orientation: Qt.Vertical
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => list.wheelBy(event)
        }
        WheelHandler {
            orientation: Qt.Horizontal
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => list.wheelBy(event)
        }
        property real notches: 0
        function wheelBy(event) {
            if (event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0) {
                // A touchpad: follow the fingers, then rest on the nearest tick.
                const d = Math.abs(event.pixelDelta.x) > Math.abs(event.pixelDelta.y) ? event.pixelDelta.x : event.pixelDelta.y
                contentX = Math.max(originX - preferredHighlightBegin,
                                    Math.min(contentX - d, originX + contentWidth - preferredHighlightEnd))
                settle.restart()
            } else {
                const a = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y) ? event.angleDelta.x : event.angleDelta.y
                notches += a / 120
                const whole = notches > 0 ? Math.floor(notches) : Math.ceil(notches)
                if (whole !== 0) {
                    notches -= whole
                    stepBy(-whole)
                }
            }
            event.accepted = true
        }
        Timer {
            id: settle
            interval: 140
            onTriggered: {
                const index = list.indexAt(list.contentX + list.width / 2, 40)
                if (index >= 0)
                    controller.scrolledTo(index)
                list.positionViewAtIndex(list.currentIndex, ListView.Center)
            }
        }
        Component.onCompleted: {
            controller.appear()
            if (controller.centeredIndex >= 0) {
                currentIndex = controller.centeredIndex
                positionViewAtIndex(currentIndex, ListView.Center)
            }
        }
    }

    Rectangle {
        objectName: "rulerMarker"
        anchors.centerIn: parent
        width: 3
        height: 84
        radius: 1.5
        antialiasing: true
        color: root.accent
    }
}
