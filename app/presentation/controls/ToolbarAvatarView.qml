// The label of a main tab's settings button: the signed-in person's avatar, 32 points round (pushed towards the
// trailing edge by `trailingPadding` once the picture shows), or the gear while nobody is signed in. It takes
// no taps of its own: the button around it does.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property bool signedIn: false
    property string avatarUrl
    /// Negative moves the loaded picture towards the trailing edge.
    property real trailingPadding: 0
    property color tint: Colors.label

    implicitWidth: 32
    implicitHeight: 32

    Symbol {
        objectName: "toolbarAvatarGear"
        anchors.centerIn: parent
        visible: !root.signedIn
        name: "gearshape"
        size: 19
        color: root.tint
    }
    AvatarCircle {
        id: avatar
        objectName: "toolbarAvatar"
        visible: root.signedIn
        anchors.verticalCenter: parent.verticalCenter
        x: hasImage ? -root.trailingPadding : 0
        size: 32
        source: root.signedIn ? root.avatarUrl : ""
    }
}
