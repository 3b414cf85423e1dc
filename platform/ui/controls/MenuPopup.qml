// A menu hanging from the control that opened it: a card on a soft shadow that fades and grows in, closed by
// Escape or a press outside. As menus do on the desktop, Up and Down, Home and End move a highlight through its
// entries (each a `MenuEntry`, in the order they show) and Return, Enter or Space choose the highlighted one.
// However it was opened (a click, a tap or a key), the keys go to the menu as it shows.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

Popup {
    id: menu

    /// The entry the keys have highlighted; none until one is pressed, each time the menu opens.
    readonly property alias highlighted: keys.highlighted

    padding: 6
    // Kept inside the window: moved up where it would run off the bottom, shortened (its list scrolls) where the
    // window is shorter than the menu.
    margins: 8
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: highlight(null)
    // The menu's own key handler takes them, not only the popup: a click leaves the keys wherever they were, and
    // the menu's entries take none.
    onVisibleChanged: if (visible)
        keys.forceActiveFocus(Qt.PopupFocusReason)

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Motion.quickDuration }
        NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: Motion.quickDuration; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Motion.quickDuration }
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            cornerRadius: 16
            color: Qt.rgba(0, 0, 0, 0.18)
            radius: 24
            offsetY: 8
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            antialiasing: true
            color: Colors.cardBackground
            border.width: 1
            border.color: Colors.withOpacity(Colors.separator, 0.6)
        }
    }

    // Takes the keys while the menu is open.
    MenuKeys {
        id: keys
        entries: menu.contentItem
        focus: true
    }

    function highlight(entry: Item) {
        keys.highlight(entry);
    }
}
