// A radial gradient from `startRadius` to `endRadius` around a unit-point centre, optionally in a continuous rounded shape.
import QtQuick
import QtQuick.Shapes

ContinuousRectangle {
    id: root

    /// Up to six colours, evenly spaced unless `locations` gives their positions.
    property list<color> colors: ["black", "transparent"]
    property list<real> locations: []
    property point center: Qt.point(0.5, 0.5)
    property real startRadius: 0
    property real endRadius: Math.max(width, height) / 2

    function stopColor(i) {
        return colors.length === 0 ? "transparent" : colors[Math.min(i, colors.length - 1)];
    }
    function stopPosition(i) {
        const n = colors.length;
        const j = Math.min(i, n - 1);
        const t = locations.length > j ? locations[j] : (n > 1 ? j / (n - 1) : 0);
        // The stops run from the start radius to the end radius.
        const span = Math.max(endRadius, 0.001);
        return Math.min(1, (startRadius + t * (endRadius - startRadius)) / span);
    }

    fillGradient: RadialGradient {
        centerX: root.center.x * root.width
        centerY: root.center.y * root.height
        centerRadius: Math.max(root.endRadius, 0.001)
        focalX: centerX
        focalY: centerY
        focalRadius: 0
        GradientStop { position: root.stopPosition(0); color: root.stopColor(0) }
        GradientStop { position: root.stopPosition(1); color: root.stopColor(1) }
        GradientStop { position: root.stopPosition(2); color: root.stopColor(2) }
        GradientStop { position: root.stopPosition(3); color: root.stopColor(3) }
        GradientStop { position: root.stopPosition(4); color: root.stopColor(4) }
        GradientStop { position: root.stopPosition(5); color: root.stopColor(5) }
    }
}
