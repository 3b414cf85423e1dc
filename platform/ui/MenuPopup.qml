// A menu hanging from the control that opened it: a card on a soft shadow that fades and grows in, closed by
// Escape or a press outside. As menus do on the desktop, Up and Down, Home and End move a highlight through its
// entries (each a `MenuEntry`, in the order they show) and Return, Enter or Space choose the highlighted one.
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI

Popup {
    id: menu

    /// The entry the keys have highlighted; none until one is pressed, each time the menu opens.
    property Item highlighted: null

    padding: 6
    // Kept inside the window: moved up where it would run off the bottom, shortened (its list scrolls) where the
    // window is shorter than the menu.
    margins: 8
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: highlight(null)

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

    // Takes the keys while the menu is open; the entries themselves take no focus.
    Item {
        objectName: "menuKeys"
        focus: true
        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Up:
                menu.step(-1);
                break;
            case Qt.Key_Down:
                menu.step(1);
                break;
            case Qt.Key_Home:
                menu.highlightAt(0);
                break;
            case Qt.Key_End:
                menu.highlightAt(-1);
                break;
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                if (menu.highlighted === null)
                    return;
                (menu.highlighted as MenuEntry).activated();
                break;
            default:
                return;
            }
            event.accepted = true;
        }
    }

    ScrollIntoView {
        id: scroller
        target: menu.highlighted
        margin: 0
    }

    /// The entries on show, in their order.
    function shownEntries() {
        const found = [];
        const visit = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (!child.visible)
                    continue;
                if (child instanceof MenuEntry) {
                    if (child.enabled)
                        found.push(child);
                } else {
                    visit(child);
                }
            }
        };
        visit(menu.contentItem);
        return found;
    }

    /// Moves the highlight one entry on (`delta` 1) or back (-1), stopping at the ends; from none, Down starts at
    /// the first and Up at the last.
    function step(delta: int) {
        const all = shownEntries();
        const at = all.indexOf(highlighted);
        if (at < 0)
            highlightAt(delta > 0 ? 0 : -1);
        else
            highlight(all[Math.max(0, Math.min(all.length - 1, at + delta))]);
    }

    /// Highlights the entry at `index` among those on show, counted from the end when negative.
    function highlightAt(index: int) {
        const all = shownEntries();
        if (all.length > 0)
            highlight(all[index < 0 ? all.length + index : index]);
    }

    function highlight(entry: Item) {
        if (highlighted !== null)
            (highlighted as MenuEntry).highlighted = false;
        highlighted = entry;
        if (entry !== null) {
            (entry as MenuEntry).highlighted = true;
            scroller.reveal();
        }
    }
}
