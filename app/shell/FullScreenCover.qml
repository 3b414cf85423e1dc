// A full-screen cover that slides up over everything while `open`, and down again when it closes.
import QtQuick
import Vexlo.UI

Item {
    id: cover

    property bool open: false
    default property alias content: body.data
    /// How far the cover is up, 0 to 1. Only a change of `open` animates it, never a change of size: the first
    /// layout (and any resize) leaves a closed cover out of sight, and an open one in place.
    property real shown: open ? 1 : 0
    Behavior on shown {
        NumberAnimation {
            duration: 350
            easing.type: Easing.OutCubic
        }
    }

    anchors.fill: parent
    visible: shown > 0
    z: 100

    Rectangle {
        id: body
        width: cover.width
        height: cover.height
        y: (1 - cover.shown) * cover.height
        color: Colors.appBackground
        // Touches stay with the cover.
        MouseArea {
            anchors.fill: parent
        }
    }
}
