// The ring around the control that has the keyboard's focus, just outside its edge, so that it shows beside an
// outline of the control's own (a picked answer's, say).
import QtQuick
import Vexlo.UI

Rectangle {
    id: ring

    /// The control it rings (its parent, unless that is a part of the control) and that control's corner radius.
    property Item target: parent
    property real cornerRadius: 16
    /// How far outside the target's edge it runs; negative inside it, for a control flush with a box's edge.
    property real outset: 4
    /// Shown while the target has the focus; a control of Qt's, which takes the focus on a click too, binds this to
    /// its `visualFocus`, the focus the keyboard gave.
    property bool shown: target !== null && target.activeFocus

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -outset
    radius: cornerRadius + outset
    color: "transparent"
    border.width: 2
    border.color: Colors.withOpacity(Colors.label, 0.45)
    visible: shown

    // A control that takes the focus outside what its scrolling list shows is scrolled into view.
    onVisibleChanged: if (visible)
        scroller.reveal()
    ScrollIntoView {
        id: scroller
        target: ring.target
    }
}
