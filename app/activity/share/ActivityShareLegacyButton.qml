// One of the round buttons over the share sheet before system version 26: the symbol on the floating disc, its
// whole padded rectangle tappable.
import QtQuick
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root

    required property string symbolName
    required property string label
    /// Where the disc sits inside the tappable rectangle.
    property real discX: 0

    signal clicked()

    width: 40 + 16
    height: 40 + 32
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: root.clicked()

    CloseButtonLabel {
        x: root.discX
        y: 16
        symbolName: root.symbolName
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
