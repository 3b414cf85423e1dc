// What a screen shows only when asked for (a sheet, an alert, a host of sheets), made by address the first time it
// is wanted and kept from then on: most visits ask for none, so the screen's first frame neither makes nor compiles
// it, and it stays for its way out and the next time.
import QtQuick

Loader {
    /// Made the first time this is true, and kept after.
    required property bool wanted
    /// The file, given once: a whole address (`Qt.resolvedUrl` for a file beside the caller's).
    required property url address
    /// The inputs it is made with.
    property var initial: ({})
    /// Nothing is made until this is true; a want meanwhile is kept for then.
    property bool allowed: true
    property bool wantedOnce: false

    active: allowed && wantedOnce
    onWantedChanged: if (wanted)
        wantedOnce = true
    Component.onCompleted: {
        setSource(address, initial);
        if (wanted)
            wantedOnce = true;
    }
}
