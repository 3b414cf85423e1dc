// Three dots pulsing in a wave while the coach's answer has no text yet.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Item {
    id: root

    /// Set once the indicator is on screen; the dots pulse from then on.
    property bool animating: false

    implicitHeight: 22
    Component.onCompleted: animating = true
    Accessible.role: Accessible.Animation
    Accessible.name: qsTr("The coach is typing", "Accessibility label of the typing indicator in the workout chat")

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Repeater {
            model: 3
            Rectangle {
                id: dot
                required property int index
                objectName: "typingDot" + index
                width: 7
                height: 7
                radius: 3.5
                color: Colors.secondaryLabel
                opacity: 0.3
                // Only while it shows: every answer keeps its indicator, hidden once it has text, and a hidden
                // animation would still have the window drawn at every frame.
                SequentialAnimation {
                    running: root.animating && root.visible
                    PauseAnimation { duration: dot.index * 200 }
                    SequentialAnimation {
                        loops: Animation.Infinite
                        NumberAnimation { target: dot; property: "opacity"; from: 0.3; to: 1; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { target: dot; property: "opacity"; from: 1; to: 0.3; duration: 600; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }
    }
}
