// A popover at an item: a small rounded panel above it whose arrow on the bottom edge points at the item's
// centre; below it, arrow on top, when the window has no room above. It stays a popover in compact widths too.
// Open and close it with `open()`/`close()`; its `content` is made each time it opens (or it holds its item).
// Escape or a press outside it closes it (`closed`), a press on its item too: nothing under an open popover takes
// the press that closes it. Up and Down, Home and End highlight the entries (`MenuEntry` rows) and Return or Space
// choose one.
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Home

Popup {
    id: root

    /// The item the popover points at; its parent.
    required property Item anchorItem
    readonly property real arrowSize: 10
    readonly property real margin: 8
    /// What the popover shows, made while it is open: a screen holds several and shows none at first.
    property Component content: null
    /// Where the anchor lies in the window, read when the popover opens.
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    readonly property real windowWidth: anchorItem && anchorItem.Window.window ? anchorItem.Window.window.width : 0
    readonly property bool above: anchorRect.y - implicitHeight - arrowSize - margin >= 0
    /// The arrow's tip, in the popover's own coordinates.
    readonly property real arrowX: Math.max(16, Math.min(width - 16, anchorRect.x + anchorRect.width / 2 - windowX))
    readonly property real windowX: Math.max(margin, Math.min(windowWidth - width - margin,
                                                              anchorRect.x + (anchorRect.width - width) / 2))

    parent: anchorItem
    x: windowX - anchorRect.x
    y: above ? -implicitHeight - arrowSize : (anchorItem ? anchorItem.height : 0) + arrowSize
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The keys move a highlight over the content's entries while it shows, as a menu's do; an item declared
    // inside the popover (a screen whose components are bound to it cannot hand over `content`) sits here too.
    // Its id makes the assignment immediate, which a popover built once per show can afford.
    // qmllint disable deferred-property-id
    contentItem: MenuKeys {
        id: keys
        // qmllint enable deferred-property-id
        objectName: "popoverKeys"
        entries: keys
        focus: true
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height

        Loader {
            id: loader
            sourceComponent: root.content
            active: root.visible
        }
    }

    onAboutToShow: {
        const p = anchorItem.mapToItem(null, 0, 0)
        anchorRect = Qt.rect(p.x, p.y, anchorItem.width, anchorItem.height)
        keys.highlight(null)
        focusBefore = anchorItem.Window.activeFocusItem
    }
    // The keys go back to what had them when the popover opened. Qt leaves that to the window's focus scopes, which
    // lose it when no other popup of the window was made before this one; a press that gave the keys elsewhere wins.
    property Item focusBefore: null
    onClosed: {
        const now = focusBefore ? focusBefore.Window.activeFocusItem : null
        if (focusBefore && focusBefore.visible && (!now || !now.visible || now === focusBefore.Window.contentItem))
            focusBefore.forceActiveFocus(Qt.PopupFocusReason)
        focusBefore = null
    }

    // Made while it shows, as its content is: a closed popover costs a screen little. Its component reads this
    // popover's ids.
    // qmllint disable unqualified
    background: Loader {
        active: root.visible
        sourceComponent: Item {
            SoftShadow {
                anchors.fill: parent
                cornerRadius: 13
                color: Qt.rgba(0, 0, 0, Colors.appBackground.hslLightness < 0.5 ? 0.5 : 0.16)
                radius: 18
                offsetY: 4
            }
            Rectangle {
                anchors.fill: parent
                radius: 13
                color: Colors.secondarySystemGroupedBackground
                border.width: 0.5
                border.color: Colors.separator
            }
            Shape {
                objectName: "popoverArrow"
                x: root.arrowX - root.arrowSize
                y: root.above ? parent.height - 0.5 : -root.arrowSize + 0.5
                width: root.arrowSize * 2
                height: root.arrowSize
                ShapePath {
                    strokeWidth: -1
                    fillColor: Colors.secondarySystemGroupedBackground
                    startX: 0; startY: root.above ? 0 : root.arrowSize
                    PathLine { x: root.arrowSize; y: root.above ? root.arrowSize : 0 }
                    PathLine { x: root.arrowSize * 2; y: root.above ? 0 : root.arrowSize }
                }
            }
        }
    }
    // qmllint enable unqualified

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }
}
