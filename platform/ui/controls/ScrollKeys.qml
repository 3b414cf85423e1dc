// The keys that scroll a page, for a Flickable to take what its controls leave to it: Page Up and Page Down a
// screenful less a line's worth, Home and End to the top and the foot. Hand it the key events:
//     Flickable { id: page; Keys.onPressed: event => keys.handle(event); ScrollKeys { id: keys; flickable: page } }
import QtQuick

QtObject {
    property Flickable flickable: null
    /// How much of the page's foot a bar floats over, as `ScrollIntoView` reads it.
    property real obscuredBottom: 0

    function handle(event) {
        if (flickable === null || event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return;
        const top = flickable.originY - flickable.topMargin;
        const bottom = Math.max(top, flickable.originY + flickable.contentHeight + flickable.bottomMargin
                                     - flickable.height);
        const page = Math.max(40, flickable.height - obscuredBottom - 40);
        let y = flickable.contentY;
        switch (event.key) {
        case Qt.Key_PageUp:
            y -= page;
            break;
        case Qt.Key_PageDown:
            y += page;
            break;
        case Qt.Key_Home:
            y = top;
            break;
        case Qt.Key_End:
            y = bottom;
            break;
        default:
            return;
        }
        event.accepted = true;
        flickable.cancelFlick();
        flickable.contentY = Math.max(top, Math.min(bottom, y));
    }
}
