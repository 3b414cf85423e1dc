// The platform's small indeterminate progress indicator: eight fading spokes turning.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Item {
    id: root

    property color color: Colors.secondaryLabel

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("In progress", "Accessibility label of a progress indicator")

    Item {
        id: spokes
        anchors.fill: parent
        Repeater {
            model: 8
            Rectangle {
                id: spoke
                required property int index
                x: (root.width - width) / 2
                y: 0
                width: 2
                height: root.height * 0.28
                radius: 1
                color: root.color
                opacity: 0.25 + 0.75 * (spoke.index / 7)
                transform: Rotation {
                    origin.x: 1
                    origin.y: root.height / 2
                    angle: spoke.index * 45
                }
            }
        }
        RotationAnimator on rotation {
            running: root.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
