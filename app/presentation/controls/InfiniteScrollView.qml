// A row of items that scrolls sideways without end: one measured copy of the items, then enough repeated
// items to fill the width; the offset jumps back or forward by one copy whenever it leaves the first copy, which
// cannot be seen. Follows drags and flings, the mouse wheel and touchpads. `scrollViewReady` hands the caller
// the coordinator (to auto-scroll it) once, after the view is built; `scrolled` fires on every scroll event.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    property real spacing: 0
    /// The items, in display order: a JavaScript list, or a number of items (each then gets its index).
    required property var model
    readonly property var items: Array.isArray(model) ? model : Array.from({ length: Math.max(0, Math.floor(Number(model) || 0)) }, (_, i) => i)
    /// Builds one item; it receives `modelData` (and `index`) as required properties.
    required property Component delegate
    readonly property alias coordinator: coordinator
    readonly property int itemCount: items.length
    readonly property int extraCount: coordinator.extraCount(width, coordinator.period, itemCount)

    signal scrollViewReady(InfiniteScrollCoordinator scrollView)
    signal scrolled()

    implicitHeight: row.height
    clip: false

    InfiniteScrollCoordinator {
        id: coordinator
        // One copy plus one spacing: where the repeated items begin again with the first.
        period: measured.width > 0 ? measured.width + root.spacing : 0
        onScrolled: root.scrolled()
    }

    Row {
        id: row
        x: -coordinator.contentOffset
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.spacing

        Row {
            id: measured
            objectName: "measuredCopy"
            spacing: root.spacing
            Repeater {
                model: root.items
                delegate: root.delegate
            }
        }
        Row {
            objectName: "repeatedItems"
            spacing: root.spacing
            Repeater {
                // Element i mod n for every i below the extra count.
                model: root.itemCount > 0 ? Array.from({ length: root.extraCount }, (_, i) => root.items[i % root.itemCount]) : 0
                delegate: root.delegate
            }
        }
    }

    // Drags move the row one to one; a release hands the velocity to a fling that decelerates fast.
    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real last: 0
        onActiveChanged: {
            if (active) {
                fling.stop()
                last = 0
            } else {
                const v = -centroid.velocity.x
                if (Math.abs(v) > 30) {
                    fling.from = 0
                    fling.to = coordinator.flingDistance(v)
                    fling.duration = coordinator.flingDuration()
                    fling.lastValue = 0
                    fling.start()
                }
            }
        }
        onTranslationChanged: {
            coordinator.scrollBy(-(translation.x - last))
            last = translation.x
        }
    }
    // Vertical mouse wheels and horizontal touchpad swipes both move the row.
    WheelHandler {
        orientation: Qt.Vertical
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => root.wheelBy(event)
    }
    WheelHandler {
        orientation: Qt.Horizontal
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => root.wheelBy(event)
    }
    function wheelBy(event) {
        fling.stop()
        if (event.pixelDelta.x !== 0 || event.pixelDelta.y !== 0)
            coordinator.scrollBy(-(event.pixelDelta.x !== 0 ? event.pixelDelta.x : event.pixelDelta.y))
        else
            coordinator.scrollBy(-(event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y) / 120 * 48)
    }
    NumberAnimation {
        id: fling
        property real lastValue: 0
        property real flung: 0
        target: fling
        property: "flung"
        easing.type: Easing.OutExpo
        onStarted: lastValue = 0
    }
    Connections {
        target: fling
        function onFlungChanged() {
            coordinator.scrollBy(fling.flung - fling.lastValue)
            fling.lastValue = fling.flung
        }
    }

    Timer {
        // The hand-over waits for a later turn of the event loop, never during the view's creation.
        interval: 0
        running: true
        onTriggered: root.scrollViewReady(coordinator)
    }
}
