// The glass material of system version 26 as Qt Quick draws it: a translucent, lightly tinted pane with a
// specular rim and a soft sheen from the top, over a faint shadow. `tint` colours it (prominent buttons).
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property real radius: height / 2
    property color tint: "transparent"
    /// The clear variant lets more of the background through.
    property bool clear: false
    readonly property bool tinted: tint.a > 0

    ShapeShadow {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.3 : 0.08)
        blur: 12
        offsetY: 4
    }
    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        color: root.tinted ? Colors.withOpacity(root.tint, Appearance.isDark ? 0.85 : 0.9)
                           : Appearance.isDark ? Qt.rgba(1, 1, 1, root.clear ? 0.06 : 0.1)
                                               : Qt.rgba(1, 1, 1, root.clear ? 0.35 : 0.62)
    }
    Rectangle {
        // The sheen: light catching the upper half of the pane.
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, root.tinted ? 0.28 : Appearance.isDark ? 0.12 : 0.5) }
            GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0) }
        }
    }
    Rectangle {
        // The specular rim.
        anchors.fill: parent
        radius: root.radius
        antialiasing: true
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, root.tinted ? 0.35 : Appearance.isDark ? 0.16 : 0.85)
    }
}
