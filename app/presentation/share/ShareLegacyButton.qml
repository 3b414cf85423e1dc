// One of the round buttons over the share sheet before system version 26: the symbol on the floating disc, its
// whole padded rectangle tappable.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

PlainButton {
    id: root

    required property string symbolName
    required property string label
    /// Where the disc sits inside the tappable rectangle.
    property real discX: 0

    signal clicked()

    width: 40 + 16
    height: 40 + 32
    // The ring hugs the disc.
    focusFrame: disc
    focusCornerRadius: 20
    Accessible.name: label
    onTriggered: root.clicked()

    CloseButtonLabel {
        id: disc
        x: root.discX
        y: 16
        symbolName: root.symbolName
    }
}
