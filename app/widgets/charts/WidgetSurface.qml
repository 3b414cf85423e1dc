// A widget's own surface: the system background in the widget's rounded shape, the widget's soft background glow
// over it, and the content inside the widget's padding. Outside the shape stays transparent.
import QtQuick
import Vexlo.UI

Item {
    id: root

    /// Linear runs from the bottom-leading to the top-trailing corner; Radial spreads from `glowCenter`.
    enum Glow { Linear, Radial }
    property int glow: WidgetSurface.Linear
    /// The glow's colour at full strength, and how strong it starts.
    property color glowBase: "transparent"
    property real glowOpacity: 0.1
    /// Where a linear glow has faded out (0 to 1).
    property real glowFade: 1
    /// A radial glow's centre (unit point) and the radius it has faded out at.
    property point glowCenter: Qt.point(0.5, 1)
    property real glowRadius: 200
    property real padding: 16
    readonly property real cornerRadius: 22
    default property alias content: inner.data

    readonly property color glowStart: Colors.withOpacity(glowBase, glowOpacity)
    readonly property color glowEnd: Colors.withOpacity(glowBase, 0)

    ContinuousRectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        fillColor: Appearance.isDark ? Colors.secondarySystemBackground : Colors.systemBackground
    }
    LinearGradientFill {
        anchors.fill: parent
        visible: root.glow === WidgetSurface.Linear
        radius: root.cornerRadius
        startPoint: Qt.point(0, 1)
        endPoint: Qt.point(1, 0)
        colors: [root.glowStart, root.glowEnd]
        locations: [0, root.glowFade]
    }
    RadialGradientFill {
        anchors.fill: parent
        visible: root.glow === WidgetSurface.Radial
        radius: root.cornerRadius
        center: root.glowCenter
        endRadius: root.glowRadius
        colors: [root.glowStart, root.glowEnd]
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
