// The warm glow behind onboarding screens: a large orange disc, blurred far past its edge, that glides to a new
// random place every 5 seconds, linearly and without rest, until `stop()`. Lay it behind the content column
// (anchors.fill); it takes no part in layout, is not clipped and looks the same in light and dark.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    property color color: Colors.accentOrange
    property real glowOpacity: 1.0
    property real backgroundRadius: 500
    readonly property alias driver: driver
    /// The glow's displacement from its resting place.
    property point backgroundOffset: Qt.point(0, 0)

    function stop() {
        driver.stop()
    }

    Accessible.ignored: true
    z: -1

    OnboardingBackdropDriver {
        id: driver
        onOffsetChanged: root.backgroundOffset = offset
    }
    Behavior on backgroundOffset {
        PropertyAnimation { duration: 5000; easing.type: Easing.Linear }
    }

    GlowDisc {
        objectName: "backdropGlow"
        discDiameter: Math.min(root.width, root.height)
        blurRadius: root.backgroundRadius
        color: root.color
        opacity: root.glowOpacity
        x: (root.width - width) / 2 + root.backgroundOffset.x
        y: (root.height - height) / 2 + root.backgroundOffset.y
    }

    Component.onCompleted: driver.start()
}
