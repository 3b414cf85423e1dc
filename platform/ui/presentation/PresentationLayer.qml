// A presentation that draws and animates itself (an alert, a question, a sheet or a cover of its own making): a
// full-window layer on the window's presentation stack while `active`, so that it opens above whatever was
// presented before it and alone takes input. Escape asks it to close where it may be dismissed.
import QtQuick
import QtQuick.Templates as T

T.Popup {
    id: layer

    /// Up while true; bind it to the content's own visibility so that a closing animation stays on screen.
    property bool active: false
    /// Escape emits `dismissRequested` (the content closes itself the way its close control does).
    property bool dismissible: false
    /// The objectName of the layer's content item, which holds everything declared inside the layer.
    property string contentName: ""
    /// True once the layer is complete. A presentation made at the moment it is wanted binds its showing to this
    /// as well, so that it is made closed and then rises as it does each later time.
    property bool complete: false
    Component.onCompleted: complete = true

    signal dismissRequested

    /// The window's overlay; none while the layer is in no window.
    readonly property Item overlay: T.Overlay.overlay

    parent: overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    background: null
    enter: null
    exit: null

    contentItem: FocusScope {
        objectName: layer.contentName
        focus: true
        Keys.onEscapePressed: event => {
            event.accepted = true;
            if (layer.dismissible)
                layer.dismissRequested();
        }
    }

    // A binding, not open(): a presentation may well have a property of that name. Outside a window (a view
    // made to be checked, not shown) there is nothing to open in.
    visible: active && overlay !== null
    // Keys go to what was presented last, in a window that is not the active one too (the stack does the same
    // for the layer that is on top again when one above it goes).
    onOpened: forceActiveFocus()
}
