// The shared surface of cards, tiles and panels: glass in a rounded rectangle from system version 26, else an
// opaque card (white, or grey 0.15 in dark) with a soft shadow below and a hairline border over the content.
// It adds no inset and never clips the content.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

ContentModifier {
    id: root

    required property real cornerRadius
    /// The caller's colour scheme: true for dark. Only the fallback uses it.
    property bool dark: Appearance.isDark
    /// What the glass blurs (the screen's Backdrop); without one it is a translucent tint.
    property Backdrop backdrop: null
    readonly property bool glass: Platform.hasGlass

    behind: [
        GlassSurface {
            objectName: "surfaceGlass"
            anchors.fill: parent
            visible: root.glass
            cornerRadius: root.cornerRadius
            backdrop: root.backdrop
        },
        SoftShadow {
            objectName: "surfaceShadow"
            anchors.fill: parent
            visible: !root.glass
            cornerRadius: root.cornerRadius
            color: Qt.rgba(0, 0, 0, 0.1)
            radius: 10
            offsetY: 5
        },
        Rectangle {
            objectName: "surfaceFill"
            anchors.fill: parent
            visible: !root.glass
            radius: root.cornerRadius
            antialiasing: true
            color: root.dark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
        }
    ]
    over: HairlineBorder {
        objectName: "surfaceBorder"
        visible: !root.glass
        cornerRadius: root.cornerRadius
    }
}
