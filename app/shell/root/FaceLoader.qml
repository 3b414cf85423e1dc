// One face of the root view, made while it is shown and while it fades out.
import QtQuick

Loader {
    id: face

    property bool shown: false

    anchors.fill: parent
    active: shown || opacity > 0
    visible: active
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.95
    Behavior on opacity {
        NumberAnimation {
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }
    Behavior on scale {
        NumberAnimation {
            duration: 350
            easing.type: Easing.InOutQuad
        }
    }
}
