// A material of the systems before glass (ultra thin, thin, regular, thick) as a translucent tint in a
// rounded shape; the tint deepens with thickness as the platform's blur-and-tint materials do.
import QtQuick
import Vexlo.UI

Rectangle {
    /// 0 ultra thin, 1 thin, 2 regular, 3 thick.
    property int thickness: 2
    readonly property var lightAlpha: [0.5, 0.68, 0.8, 0.9]
    readonly property var darkAlpha: [0.45, 0.62, 0.75, 0.88]

    antialiasing: true
    color: Appearance.isDark ? Qt.rgba(0.11, 0.11, 0.12, darkAlpha[thickness])
                             : Qt.rgba(0.97, 0.97, 0.97, lightAlpha[thickness])
}
