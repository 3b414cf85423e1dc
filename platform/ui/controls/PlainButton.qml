// A button with no look of its own, drawn by its children: a tap triggers it, and so do Space and Return once Tab
// has given it the focus (ringed then). Assistive technology knows it as a button.
import QtQuick
import Vexlo.UI

Item {
    id: button

    /// Off: it neither takes taps nor the focus (a label, for the moment).
    property bool interactive: true
    property real focusCornerRadius: Math.min(width, height) / 2
    property real focusOutset: 4
    /// What the ring runs round: the button, or the part of it that shows (a disc in a padded tap area).
    property Item focusFrame: button
    readonly property bool pressed: tap.pressed

    signal triggered()

    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (interactive && enabled)
        button.triggered()
    activeFocusOnTab: interactive && enabled
    Keys.onSpacePressed: if (interactive)
        button.triggered()
    Keys.onReturnPressed: if (interactive)
        button.triggered()
    Keys.onEnterPressed: if (interactive)
        button.triggered()

    FocusRing {
        parent: button.focusFrame
        target: button
        cornerRadius: button.focusCornerRadius
        outset: button.focusOutset
    }

    TapHandler {
        id: tap
        enabled: button.interactive
        onTapped: button.triggered()
    }
}
