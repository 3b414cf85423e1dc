// A full-screen cover that slides up over everything while `open`, and down again when it closes. It is a
// presentation of its own: what opens after it (a sheet or alert from the screen it holds) comes above it, and
// the screens it covers disappear once it is all the way up.
import QtQuick
import Vexlo.UI

PresentationLayer {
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

    active: shown > 0
    Presentation.covers: open && shown >= 1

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
