// The front step card: the selected period's figures, live from the store, on a panel whose border glows with
// the goal progress and which ripples where it is tapped and when the day's goal is reached (with the
// celebration, a medium haptic and the review bookkeeping). A tap on the header opens the calendar mode picker.
// The corner controls go into the two corner slots.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property HomeModel screen
    /// The spring of the numbers and the insight's animations; the stack turns it off while a swipe commits.
    property bool enableAnimation: true
    readonly property alias values: values
    readonly property alias content: content
    /// The ripple: it runs from `origin` each time `counter` grows.
    property int counter: 0
    property point origin: Qt.point(0, 0)
    property bool showCalendarModePicker: false
    /// The corner slots, for the controls.
    readonly property alias cornerLeadingSlot: leadingSlot
    readonly property alias cornerTrailingSlot: trailingSlot

    implicitHeight: face.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: values.accessibleSummary

    StepCountDisplayPresenter {
        id: values
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        selectedDate: root.screen.selectedDate
        chartDateSelection: root.screen.chartDateSelection
    }

    StepCountContentModel {
        id: content
        haptics: Haptics
        services: root.screen.services
        dataStore: root.screen.dataStore
        settings: root.screen.settings
        smallScreen: PresentationHelpers.isSmallScreen()
        onCelebrated: {
            root.origin = Qt.point(root.width / 2, 30)
            root.counter += 1
        }
    }

    Component.onCompleted: content.installCelebration()

    /// Whether a point of the card belongs to a control that takes its own taps.
    function takesOwnTap(point: point): bool {
        for (const item of [face.header, face.insightLine, leadingSlot, trailingSlot]) {
            const p = item.mapFromItem(root, point.x, point.y)
            if (p.x >= 0 && p.y >= 0 && p.x < item.width && p.y < item.height)
                return item !== face.insightLine || face.insightLine.implicitHeight > 0
        }
        return false
    }

    // The corners come first, as Tab reaches what the card shows in reading order; they draw over the face.
    Item {
        id: leadingSlot
        objectName: "cornerLeadingSlot"
        z: 1
        anchors.top: parent.top
        anchors.left: parent.left
        height: 44
        width: {
            let widest = 0
            for (let i = 0; i < children.length; ++i)
                widest = Math.max(widest, children[i].implicitWidth)
            return widest
        }

        StepCountLeadingControls {
            objectName: "leadingControls"
            height: parent.height
            screen: root.screen
            values: root.values
        }
    }

    Item {
        id: trailingSlot
        objectName: "cornerTrailingSlot"
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        height: 44
        width: {
            let widest = 0
            for (let i = 0; i < children.length; ++i)
                widest = Math.max(widest, children[i].implicitWidth)
            return widest
        }

        StepCountTrailingControls {
            objectName: "trailingControls"
            anchors.right: parent.right
            height: parent.height
            screen: root.screen
            values: root.values
        }
    }

    ProgressShadow {
        anchors.fill: parent
        progress: Math.min(values.progress, 1)
        lineWidth: 6
        inProgressColor: content.inProgressColor
        completedColor: content.completedColor
        blur: 10
        cornerRadius: 32

        RippleEffect {
            id: ripple
            objectName: "cardRipple"
            origin: root.origin
            trigger: root.counter
            amplitude: 12
            frequency: 15
            decay: 8
            speed: 1200

            StepCountCardFace {
                id: face
                screen: root.screen
                values: values
                content: content
                enableAnimation: root.enableAnimation
                headerTappable: true
                onHeaderTapped: {
                    Haptics.selection()
                    root.showCalendarModePicker = !root.showCalendarModePicker
                }
            }
        }
    }

    TapHandler {
        objectName: "cardTap"
        onTapped: eventPoint => {
            const p = eventPoint.position
            if (root.takesOwnTap(p))
                return
            root.origin = p
            root.counter += 1
        }
    }

    onShowCalendarModePickerChanged: showCalendarModePicker ? modePopover.open() : modePopover.close()

    // By address: the card's first frame neither makes nor compiles it.
    PopupLoader {
        id: modePopover
        Component.onCompleted: setSource("CalendarModePopover.qml", { view: root, anchorItem: face.header })
    }
}
