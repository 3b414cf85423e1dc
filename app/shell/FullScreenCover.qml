// A full-screen cover that slides up over everything while `open`, and down again when it closes.
import QtQuick
import Vexlo.UI

Item {
    id: cover

    property bool open: false
    default property alias content: body.data

    anchors.fill: parent
    visible: body.y < height
    z: 100

    Rectangle {
        id: body
        width: cover.width
        height: cover.height
        y: cover.open ? 0 : cover.height
        color: Colors.appBackground
        Behavior on y {
            NumberAnimation {
                duration: 350
                easing.type: Easing.OutCubic
            }
        }
        // Touches stay with the cover.
        MouseArea {
            anchors.fill: parent
        }
    }
}
