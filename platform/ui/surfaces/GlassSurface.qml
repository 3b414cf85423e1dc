// The glass of system version 26 (regular or clear, optionally interactive) in a rounded shape; before 26 the drawn fallback.
import QtQuick
import Vexlo.UI

Item {
    id: root

    enum Variant { Regular, Clear }

    property int variant: GlassSurface.Regular
    /// Interactive glass brightens and grows a little while `pressed`.
    property bool interactive: false
    property bool pressed: false
    /// The caller's tint (straight alpha), e.g. black at 0.7 for a dark clear glass.
    property color tint: "transparent"
    property real cornerRadius: 0
    property Backdrop backdrop: null

    /// Before version 26: a material of this thickness, or a flat `fallbackFill` when one is given.
    property int fallbackThickness: MaterialSurface.Regular
    property color fallbackFill: "transparent"
    /// Before version 26: a hairline around the shape.
    property bool fallbackStroke: true

    readonly property bool glass: Platform.hasGlass
    readonly property bool blurred: backdrop !== null && backdrop.ready

    scale: glass && interactive && pressed ? 1.03 : 1
    Behavior on scale {
        NumberAnimation {
            duration: Motion.springDuration(0.3, 0.7)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.springCurve(0.3, 0.7)
        }
    }

    SoftShadow {
        id: shadow
        anchors.fill: parent
        visible: root.glass && root.blurred
        cornerRadius: root.cornerRadius
        color: Qt.rgba(0, 0, 0, Appearance.isDark ? 0.3 : 0.12)
        radius: 12
        offsetY: 4
    }

    SurfaceEffect {
        objectName: "glassEffect"
        anchors.fill: parent
        visible: root.glass && root.blurred
        backdrop: root.backdrop
        cornerRadius: root.cornerRadius
        saturationAmount: root.variant === GlassSurface.Clear ? 1.2 : 1.5
        liftAmount: Appearance.isDark ? 0.02 : 0.06
        tintColor: {
            const own = root.variant === GlassSurface.Clear ? 0.06 : (Appearance.isDark ? 0.22 : 0.28);
            const base = Appearance.isDark ? Qt.rgba(0.12, 0.12, 0.13, own) : Qt.rgba(1, 1, 1, own);
            return root.tint.a > 0 ? Qt.tint(base, root.tint) : base;
        }
        rimAmount: root.variant === GlassSurface.Clear ? 0.5 : 0.8
        pressAmount: root.interactive && root.pressed ? 1 : 0
        Behavior on pressAmount { NumberAnimation { duration: Motion.quickDuration } }
    }

    // Glass where shaders cannot run: a translucent tint with the same light edge, drawn with its shadow as one
    // image.
    SoftShadow {
        objectName: "glassFallbackTint"
        anchors.fill: parent
        visible: root.glass && !root.blurred
        cornerRadius: root.cornerRadius
        color: shadow.color
        radius: shadow.radius
        offsetY: shadow.offsetY
        fillColor: {
            const base = Appearance.isDark ? Qt.rgba(0.16, 0.16, 0.17, root.variant === GlassSurface.Clear ? 0.35 : 0.78)
                                           : Qt.rgba(1, 1, 1, root.variant === GlassSurface.Clear ? 0.35 : 0.78);
            return root.tint.a > 0 ? Qt.tint(base, root.tint) : base;
        }
        borderWidth: 1
        // A tinted glass (the prominent style) keeps only a faint light edge, so the tint reads as one colour.
        borderColor: Qt.rgba(1, 1, 1, root.tint.a > 0 ? 0.25 : Appearance.isDark ? 0.18 : 0.7)
    }

    MaterialSurface {
        objectName: "glassFallback"
        anchors.fill: parent
        visible: !root.glass && root.fallbackFill.a === 0
        thickness: root.fallbackThickness
        backdrop: root.backdrop
        cornerRadius: root.cornerRadius
        tint: root.tint
    }

    Rectangle {
        objectName: "glassFallbackFill"
        anchors.fill: parent
        visible: !root.glass && root.fallbackFill.a > 0
        radius: root.cornerRadius
        color: root.fallbackFill
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.glass && root.fallbackStroke
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: Colors.separator
    }
}
