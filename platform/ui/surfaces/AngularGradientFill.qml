// An angular (conic) gradient around a unit-point centre, starting at `startAngle` degrees clockwise from the trailing side.
import QtQuick
import QtQuick.Shapes

ContinuousRectangle {
    id: root

    /// Up to six colours, evenly spaced unless `locations` gives their positions.
    property list<color> colors: ["black", "white"]
    property list<real> locations: []
    property point center: Qt.point(0.5, 0.5)
    property real startAngle: 0

    function stopColor(i) {
        return colors.length === 0 ? "transparent" : colors[Math.min(i, colors.length - 1)];
    }
    function stopPosition(i) {
        const n = colors.length;
        const j = Math.min(i, n - 1);
        const t = locations.length > j ? locations[j] : (n > 1 ? j / (n - 1) : 0);
        // Qt's conical gradient runs counter-clockwise; the platform's angular one clockwise.
        return 1 - t;
    }

    fillGradient: ConicalGradient {
        centerX: root.center.x * root.width
        centerY: root.center.y * root.height
        angle: -root.startAngle
        GradientStop { position: root.stopPosition(0); color: root.stopColor(0) }
        GradientStop { position: root.stopPosition(1); color: root.stopColor(1) }
        GradientStop { position: root.stopPosition(2); color: root.stopColor(2) }
        GradientStop { position: root.stopPosition(3); color: root.stopColor(3) }
        GradientStop { position: root.stopPosition(4); color: root.stopColor(4) }
        GradientStop { position: root.stopPosition(5); color: root.stopColor(5) }
    }
}
