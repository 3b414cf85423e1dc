// Glass in a rounded rectangle from version 26; before it a filled, shadowed rounded rectangle behind the
// content and a stroked one over it, in the caller's colours.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

ContentModifier {
    id: root

    property real cornerRadius: 20
    property color fillColor: Colors.cardBackground
    property color strokeColor: Colors.withOpacity(Colors.secondary, 0.5)
    property color shadowColor: Qt.rgba(0, 0, 0, 0.1)
    /// What the glass blurs; without one it is a translucent tint.
    property Backdrop backdrop: null
    readonly property bool glass: Platform.hasGlass

    behind: [
        GlassSurface {
            objectName: "cardGlass"
            anchors.fill: parent
            visible: root.glass
            cornerRadius: root.cornerRadius
            backdrop: root.backdrop
        },
        SoftShadow {
            anchors.fill: parent
            visible: !root.glass
            cornerRadius: root.cornerRadius
            color: root.shadowColor
            radius: 10
            offsetY: 5
        },
        Rectangle {
            objectName: "cardFill"
            anchors.fill: parent
            visible: !root.glass
            radius: root.cornerRadius
            antialiasing: true
            color: root.fillColor
        }
    ]
    over: HairlineBorder {
        visible: !root.glass
        cornerRadius: root.cornerRadius
        strokeColor: root.strokeColor
    }
}
