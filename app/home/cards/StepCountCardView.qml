// The swipeable stack of step cards: the front card for the selected period, and, while a finger drags it, the
// card of the neighbouring period behind it (swiping towards the trailing edge uncovers the previous period) or
// sliding in over it (towards the leading edge, the next one, unless it lies in the future). A swipe that goes
// far enough moves the home tab to that period; a short one springs back.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property HomeModel screen
    readonly property alias stack: stack
    readonly property alias frontCard: front
    /// The width of the area that holds the stack: the next card slides in from its trailing edge.
    readonly property real containerWidth: ContainerLayout.containerSize.width

    implicitHeight: front.implicitHeight

    StepCountCardStack {
        id: stack
        selectedDate: root.screen.selectedDate
        containerWidth: root.containerWidth
        onCommitStarted: root.screen.chartDateSelection = new Date(NaN)
        onDateCommitted: date => root.screen.selectedDate = date
        onAnimationRequested: (offset, scale, commit) => {
            layerAnimation.stop()
            offsetAnimation.to = offset
            scaleAnimation.to = scale
            layerAnimation.commit = commit
            layerAnimation.start()
        }
    }

    // The platform's default animation; a commit hands the date over when it ends.
    ParallelAnimation {
        id: layerAnimation
        objectName: "layerAnimation"
        property bool commit: false
        onFinished: if (commit) stack.animationFinished()

        NumberAnimation {
            id: offsetAnimation
            target: stack
            property: "dragOffset"
            duration: Motion.defaultSpringDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.defaultSpringCurve
        }
        NumberAnimation {
            id: scaleAnimation
            target: stack
            property: "scale"
            duration: Motion.defaultSpringDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.defaultSpringCurve
        }
    }

    // The neighbouring cards show only under a finger, and most visits never drag: both are made at the first press
    // on the stack, before the drag's first movement, and kept. No key moves the stack. Their components read this
    // view's ids, so neither can be a bound component.
    function makeNeighbours() {
        previousLoader.active = true
        nextLoader.active = true
    }

    PointHandler {
        objectName: "cardPress"
        target: null
        onActiveChanged: if (active)
            root.makeNeighbours()
    }

    // qmllint disable unqualified
    Loader {
        id: previousLoader
        z: 0
        active: false
        sourceComponent: StepCountContentStackedView {
            objectName: "previousCard"
            width: root.width
            height: root.height
            screen: root.screen
            selectedDate: stack.neighbourDate
            enableAnimation: false
            scale: stack.previousScale
            opacity: stack.previousOpacity
            visible: opacity > 0
            enabled: stack.isDraggingEnabled
        }
    }

    StepCountContentView {
        id: front
        objectName: "frontCard"
        width: root.width
        height: root.height
        z: 1
        x: stack.topOffset
        screen: root.screen
        enableAnimation: stack.mainCardAnimationEnabled
        scale: stack.topScale
        enabled: stack.isDraggingEnabled
    }

    Loader {
        id: nextLoader
        z: 2
        active: false
        sourceComponent: StepCountContentStackedView {
            objectName: "nextCard"
            width: root.width
            height: root.height
            x: stack.nextOffset
            screen: root.screen
            selectedDate: stack.neighbourDate
            enableAnimation: false
            opacity: stack.nextOpacity
            visible: opacity > 0
            enabled: stack.isDraggingEnabled
        }
    }
    // qmllint enable unqualified

    DragHandler {
        id: drag
        objectName: "cardSwipe"
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        dragThreshold: 10
        enabled: stack.isDraggingEnabled
        /// The travel of the finger when it last moved; the release reports it.
        property real lastTranslation: 0
        onTranslationChanged: {
            if (!active)
                return
            layerAnimation.stop()
            // Made by the press already; this covers a drag whose press the point handler did not take.
            root.makeNeighbours()
            lastTranslation = translation.x
            stack.dragChanged(translation.x)
        }
        onActiveChanged: {
            if (!active)
                stack.dragEnded(lastTranslation)
        }
    }
}
