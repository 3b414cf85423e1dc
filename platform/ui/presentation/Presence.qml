// Shows or hides its content with one of the platform's transitions (opacity, move from an edge, scale, push) and removes it when hidden.
import QtQuick
import Vexlo.UI

Item {
    id: root

    enum Kind { Opacity, Move, Scale, Push }

    property bool shown: true
    property int kind: Presence.Opacity
    /// For Move and Push: the edge the content comes in from (Qt.TopEdge, Qt.BottomEdge, Qt.LeftEdge, Qt.RightEdge).
    /// Move leaves by the same edge, Push by the opposite one.
    property int edge: Qt.BottomEdge
    /// Milliseconds: fades ease over 0.35 s, moves and scales follow the default spring.
    property int duration: kind === Presence.Opacity ? Motion.easeDuration : Motion.defaultSpringDuration

    default property alias content: holder.data
    /// True while the content is on screen, animating out included.
    readonly property bool present: holder.visible

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    readonly property bool horizontal: edge === Qt.LeftEdge || edge === Qt.RightEdge
    readonly property real travel: (horizontal ? width : height) * (edge === Qt.TopEdge || edge === Qt.LeftEdge ? -1 : 1)

    function settle() {
        animation.stop();
        holder.opacity = shown || kind === Presence.Move || kind === Presence.Scale ? 1 : 0;
        holder.offset = 0;
        holder.scale = 1;
        holder.visible = shown;
    }

    function run() {
        animation.stop();
        if (shown && !holder.visible) {
            // Insertion starts from the transition's far state.
            holder.opacity = kind === Presence.Opacity || kind === Presence.Push ? 0 : 1;
            holder.offset = kind === Presence.Move || kind === Presence.Push ? travel : 0;
            holder.scale = kind === Presence.Scale ? 0.01 : 1;
        }
        holder.visible = true;
        opacityAnimation.to = shown || kind === Presence.Move || kind === Presence.Scale ? 1 : 0;
        offsetAnimation.to = shown ? 0 : (kind === Presence.Move ? travel : (kind === Presence.Push ? -travel : 0));
        scaleAnimation.to = shown || kind !== Presence.Scale ? 1 : 0.01;
        animation.start();
    }

    onShownChanged: run()
    Component.onCompleted: settle()

    Item {
        id: holder
        objectName: "presenceContent"
        width: root.width
        height: root.height
        property real offset: 0
        transform: Translate {
            x: root.horizontal ? holder.offset : 0
            y: root.horizontal ? 0 : holder.offset
        }
    }

    ParallelAnimation {
        id: animation
        onFinished: holder.visible = root.shown
        NumberAnimation {
            id: opacityAnimation
            target: holder
            property: "opacity"
            duration: Math.min(root.duration, Motion.easeDuration)
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            id: offsetAnimation
            target: holder
            property: "offset"
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.defaultSpringCurve
        }
        NumberAnimation {
            id: scaleAnimation
            target: holder
            property: "scale"
            duration: root.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.defaultSpringCurve
        }
    }
}
