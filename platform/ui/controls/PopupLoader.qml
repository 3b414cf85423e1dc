// A popup made the first time it is asked for and kept from then on: a screen that holds several popups shows
// none at first, so its first frame makes none of them. Give the popup as `sourceComponent`, or by address
// (`setSource` with its inputs) so that the screen's first frame does not even compile it; open and close it here,
// or take it from `make()` to hand it its inputs first.
import QtQuick
import QtQuick.Templates as T

Loader {
    id: root

    /// The popup once it is made.
    readonly property T.Popup popup: item as T.Popup
    /// The popup is open (false while it fades out).
    readonly property bool opened: popup !== null && popup.opened
    /// The popup is on screen, also while it fades out.
    readonly property bool shown: popup !== null && popup.visible

    active: false

    /// The popup, made now if it was not yet.
    function make(): T.Popup {
        active = true
        return popup
    }
    function open() {
        make().open()
    }
    function close() {
        if (popup)
            popup.close()
    }
}
