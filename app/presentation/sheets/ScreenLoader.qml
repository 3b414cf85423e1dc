// Holds one screen made from a component its owner hands down, as a Loader does, but with initial properties as
// `Loader.setSource` gives them for an address: the screen is made with them, so its first state is theirs. It is
// made afresh whenever the component or `active` changes and on `setSource`, and gone while inactive.
import QtQuick

Item {
    id: holder

    property bool active: true
    property Component sourceComponent: null
    /// The screen's initial properties, read each time it is made.
    property var initialProperties: ({})

    /// The screen on show (an item, or a popup that shows itself); null while none is.
    readonly property QtObject item: made
    /// Loader.Ready while a screen is on show, Loader.Error when the component could not make one, else Loader.Null.
    readonly property int status: made ? Loader.Ready : failed ? Loader.Error : Loader.Null

    property QtObject made: null
    property bool failed: false
    property bool completed: false

    /// A screen was made and is on show.
    signal loaded()

    onActiveChanged: if (completed)
        reload()
    onSourceComponentChanged: if (completed)
        reload()
    Component.onCompleted: {
        completed = true
        reload()
    }
    // As a Loader does: the screen leaves the tree before it goes, not while the tree around it is torn down.
    Component.onDestruction: clear()

    /// Shows a screen made afresh from `component` with `properties`, as `Loader.setSource` does for an address.
    function setSource(component, properties) {
        initialProperties = properties
        if (sourceComponent !== component)
            sourceComponent = component
        else if (completed)
            reload()
    }

    function reload() {
        clear()
        if (!active || !sourceComponent)
            return
        const screen = sourceComponent.createObject(holder, initialProperties)
        if (!screen) {
            failed = true
            return
        }
        if (screen instanceof Item)
            (screen as Item).anchors.fill = holder
        made = screen
        loaded()
    }

    function clear() {
        failed = false
        if (!made)
            return
        const screen = made
        made = null
        screen.visible = false
        screen.parent = null
        screen.destroy()
    }
}
