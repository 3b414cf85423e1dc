// A rounded rectangle with continuous corners (a smooth curvature run-in, not a circular arc), filled, stroked or dashed.
import QtQuick
import QtQuick.Shapes
import Vexlo.UI

Shape {
    id: root

    /// The corner radius; at half the short side or more it is a capsule.
    property real radius: 0
    property color fillColor: "transparent"
    /// A Shapes gradient (LinearGradient, RadialGradient, ConicalGradient) instead of `fillColor`.
    property ShapeGradient fillGradient: null
    property color strokeColor: "transparent"
    property real strokeWidth: 0
    /// Dash and gap lengths in points, e.g. [4, 3]; empty for a solid stroke.
    property var dashPattern: []
    /// Strokes are centred on the outline, as the toolkit's `strokeBorder` is not: true keeps them inside.
    property bool strokeInside: true

    readonly property real inset: strokeInside && strokeWidth > 0 ? strokeWidth / 2 : 0

    antialiasing: true

    ShapePath {
        // Qt skips the fill of a transparent colour even when a gradient is set.
        fillColor: root.fillGradient ? "black" : root.fillColor
        fillGradient: root.fillGradient
        strokeColor: root.strokeWidth > 0 ? root.strokeColor : "transparent"
        strokeWidth: root.strokeWidth > 0 ? root.strokeWidth : -1
        strokeStyle: root.dashPattern.length > 0 ? ShapePath.DashLine : ShapePath.SolidLine
        dashPattern: root.dashPattern.length > 0 && root.strokeWidth > 0
                     ? root.dashPattern.map(length => length / root.strokeWidth) : [4, 2]
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.RoundJoin

        PathSvg {
            path: Geometry.continuousRectPath(root.inset, root.inset, root.width - 2 * root.inset,
                                            root.height - 2 * root.inset, Math.max(0, root.radius - root.inset))
        }
    }
}
