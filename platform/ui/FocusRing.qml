// The ring around the control that has the keyboard's focus, just outside its edge, so that it shows beside an
// outline of the control's own (a picked answer's, say).
import QtQuick
import Vexlo.UI

Rectangle {
    /// The control it rings (its parent, unless that is a part of the control) and that control's corner radius.
    property Item target: parent
    property real cornerRadius: 16
    /// Shown while the target has the focus; a control of Qt's, which takes the focus on a click too, binds this to
    /// its `visualFocus`, the focus the keyboard gave.
    property bool shown: target !== null && target.activeFocus

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -4
    radius: cornerRadius + 4
    color: "transparent"
    border.width: 2
    border.color: Colors.withOpacity(Colors.label, 0.45)
    visible: shown

    // A control that takes the focus outside what its scrolling list shows is scrolled into view.
    onVisibleChanged: if (visible)
        reveal()
    function reveal() {
        for (let view = target.parent; view !== null; view = view.parent) {
            if (!(view instanceof Flickable))
                continue;
            const flickable = view as Flickable;
            const top = target.mapToItem(flickable.contentItem, 0, 0).y - 8;
            const bottom = top + target.height + 16;
            const lowest = Math.max(0, flickable.contentHeight - flickable.height);
            if (top < flickable.contentY)
                flickable.contentY = Math.max(0, top);
            else if (bottom > flickable.contentY + flickable.height)
                flickable.contentY = Math.min(lowest, bottom - flickable.height);
            return;
        }
    }
}
