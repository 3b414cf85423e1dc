// A linear gradient between two unit points (0,0 top-leading ... 1,1 bottom-trailing), optionally in a continuous rounded shape.
import QtQuick
import QtQuick.Shapes

ContinuousRectangle {
    id: root

    /// Up to six colours, evenly spaced unless `locations` gives their positions (0 ... 1).
    property list<color> colors: ["black", "white"]
    property list<real> locations: []
    property point startPoint: Qt.point(0.5, 0)
    property point endPoint: Qt.point(0.5, 1)

    function stopColor(i) {
        return colors.length === 0 ? "transparent" : colors[Math.min(i, colors.length - 1)];
    }
    function stopPosition(i) {
        const n = colors.length;
        const j = Math.min(i, n - 1);
        if (locations.length > j)
            return locations[j];
        return n > 1 ? j / (n - 1) : 0;
    }

    fillGradient: LinearGradient {
        x1: root.startPoint.x * root.width
        y1: root.startPoint.y * root.height
        x2: root.endPoint.x * root.width
        y2: root.endPoint.y * root.height
        GradientStop { position: root.stopPosition(0); color: root.stopColor(0) }
        GradientStop { position: root.stopPosition(1); color: root.stopColor(1) }
        GradientStop { position: root.stopPosition(2); color: root.stopColor(2) }
        GradientStop { position: root.stopPosition(3); color: root.stopColor(3) }
        GradientStop { position: root.stopPosition(4); color: root.stopColor(4) }
        GradientStop { position: root.stopPosition(5); color: root.stopColor(5) }
    }
}
