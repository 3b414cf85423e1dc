// A material (ultraThin ... ultraThick): the blur of a Backdrop, tinted for light or dark; a translucent tint where it cannot blur.
import QtQuick
import Vexlo.UI

Item {
    id: root

    enum Thickness { UltraThin, Thin, Regular, Thick, UltraThick }

    property int thickness: MaterialSurface.Regular
    /// What lies behind; without one (or on the software renderer) the material is a translucent tint.
    property Backdrop backdrop: null
    property real cornerRadius: 0
    /// The caller's colour over the material (straight alpha: 0 shows the material alone).
    property color tint: "transparent"

    readonly property bool blurred: backdrop !== null && backdrop.ready
    /// The material's own colour: more opaque the thicker it is; the fallback without blur is denser still.
    readonly property color baseColor: {
        const light = [0.35, 0.5, 0.65, 0.8, 0.9][thickness];
        const dark = [0.4, 0.55, 0.68, 0.8, 0.9][thickness];
        const boost = blurred ? 0 : 0.12;
        return Appearance.isDark ? Qt.rgba(0.11, 0.11, 0.12, Math.min(1, dark + boost))
                                 : Qt.rgba(0.98, 0.98, 0.98, Math.min(1, light + boost));
    }
    readonly property color fallbackColor: Qt.tint(baseColor, tint)

    SurfaceEffect {
        objectName: "materialEffect"
        anchors.fill: parent
        visible: root.blurred
        backdrop: root.backdrop
        cornerRadius: root.cornerRadius
        saturationAmount: 1.8
        tintColor: Qt.tint(root.baseColor, root.tint)
    }

    Rectangle {
        objectName: "materialFallback"
        anchors.fill: parent
        visible: !root.blurred
        radius: root.cornerRadius
        color: root.fallbackColor
    }
}
