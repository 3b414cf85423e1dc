// A popup made the first time it is asked for and kept from then on: a screen that holds several popups shows
// none at first, so its first frame makes none of them. Give the popup as `sourceComponent`; open and close it
// here, or take it from `popup()` to hand it its inputs first.
import QtQuick

Loader {
    id: root

    /// The popup is open (false while it fades out).
    readonly property bool opened: item !== null && item.opened
    /// The popup is on screen, also while it fades out.
    readonly property bool shown: item !== null && item.visible

    active: false

    /// The popup, made now if it was not yet.
    function popup() {
        active = true
        return item
    }
    function open() {
        popup().open()
    }
    function close() {
        if (item)
            item.close()
    }
}
