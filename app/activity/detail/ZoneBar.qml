// A share of a whole as a horizontal bar: a pale capsule track across the width, a capsule filled with the
// colour's gradient over the share, and, when given, the duration label just after the fill.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

ZoneBarLayout {
    id: root

    property color color: Colors.systemBlue
    // `fraction`: the share, meant to lie in 0...1; outside it the fill stops at the ends of the track.
    // `durationLabel`: a text shown after the fill; absent (undefined) shows none.

    barHeight: 8
    Accessible.ignored: true

    Capsule {
        objectName: "zoneBarTrack"
        fillColor: Colors.withOpacity(root.color, 0.15)
    }
    LinearGradientFill {
        objectName: "zoneBarFill"
        radius: Math.min(width, height) / 2
        startPoint: Qt.point(0, 0.5)
        endPoint: Qt.point(1, 0.5)
        colors: [Qt.lighter(root.color, 1.25), root.color]
    }
    StyledText {
        objectName: "zoneBarLabel"
        visible: root.hasDurationLabel
        text: root.durationText
        textFormat: Text.PlainText
        textStyle: Typography.Caption2
        monospacedDigits: true
        color: Colors.secondary
    }
}
