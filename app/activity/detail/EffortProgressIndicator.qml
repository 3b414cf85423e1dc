// The small spinning indicator of the effort header while a rating is written: eight fading spokes.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    property bool running: visible
    property color color: Colors.secondary

    implicitWidth: 18
    implicitHeight: 18
    Accessible.role: Accessible.Indicator
    //: Spoken while the effort rating is being written
    Accessible.name: qsTr("In progress")

    Item {
        id: spokes
        anchors.fill: parent

        Repeater {
            model: 8
            delegate: Rectangle {
                id: spoke
                required property int index
                x: (spokes.width - width) / 2
                y: 0
                width: 2
                height: spokes.height * 0.3
                radius: 1
                color: root.color
                opacity: 1 - spoke.index * 0.11
                transform: Rotation {
                    origin.x: 1
                    origin.y: spokes.height / 2
                    angle: -45 * spoke.index
                }
            }
        }

        RotationAnimator on rotation {
            running: root.running
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
