// A slider over `from` ... `to` that stops only at multiples of `stepSize` from `from`: a thin track filled with
// `tint` up to the value and a round white knob. The owner keeps `value`: dragging or tapping reports each new
// stop through `moved`.
import QtQuick
import Vexlo.UI

Item {
    id: root

    property real from: 0
    property real to: 1
    property real stepSize: 0
    property real value: 0
    property color tint: Colors.systemBlue

    signal moved(real value)

    readonly property real knobSize: 28
    readonly property real span: width - knobSize
    readonly property real position: to > from ? Math.max(0, Math.min(1, (value - from) / (to - from))) : 0

    /// The stop nearest to a point `x` along the slider.
    function valueAt(x) {
        const fraction = span > 0 ? Math.max(0, Math.min(1, (x - knobSize / 2) / span)) : 0
        let v = from + fraction * (to - from)
        if (stepSize > 0)
            v = from + Math.round((v - from) / stepSize) * stepSize
        return Math.max(from, Math.min(to, v))
    }
    function report(v) {
        if (v !== root.value)
            root.moved(v)
    }
    function step(direction) {
        report(Math.max(from, Math.min(to, value + direction * (stepSize > 0 ? stepSize : (to - from) / 10))))
    }

    implicitWidth: 280
    implicitHeight: 32
    Accessible.role: Accessible.Slider
    Accessible.onIncreaseAction: root.step(1)
    Accessible.onDecreaseAction: root.step(-1)

    Rectangle {
        objectName: root.objectName + "Track"
        x: root.knobSize / 2
        width: root.span
        height: 4
        radius: 2
        anchors.verticalCenter: parent.verticalCenter
        color: Colors.tertiarySystemFill

        Rectangle {
            objectName: root.objectName + "Fill"
            width: parent.width * root.position
            height: parent.height
            radius: 2
            color: root.tint
        }
    }

    Item {
        id: knob
        objectName: root.objectName + "Knob"
        width: root.knobSize
        height: root.knobSize
        x: root.span * root.position
        anchors.verticalCenter: parent.verticalCenter

        SoftShadow {
            anchors.fill: parent
            cornerRadius: width / 2
            color: Qt.rgba(0, 0, 0, 0.2)
            radius: 5
            offsetY: 2
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
            border.width: Appearance.isDark ? 0 : 0.5
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => root.report(root.valueAt(mouse.x))
        onPositionChanged: mouse => {
            if (pressed)
                root.report(root.valueAt(mouse.x))
        }
    }
}
