// The keys of a list of entries (each a `MenuEntry`, in the order they show under `entries`), as menus take them on
// the desktop: Up and Down, Home and End move a highlight over the entries on show and Return, Enter or Space
// choose the highlighted one. It takes them while it has the focus; the entries themselves take none.
import QtQuick
import Vexlo.UI

Item {
    id: keys

    /// What holds the entries, at any depth.
    property Item entries: null
    /// The entry the keys have highlighted; none until one is pressed.
    property Item highlighted: null

    objectName: "menuKeys"
    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Up:
            keys.step(-1);
            break;
        case Qt.Key_Down:
            keys.step(1);
            break;
        case Qt.Key_Home:
            keys.highlightAt(0);
            break;
        case Qt.Key_End:
            keys.highlightAt(-1);
            break;
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (keys.highlighted === null)
                return;
            (keys.highlighted as MenuEntry).activated();
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    ScrollIntoView {
        id: scroller
        target: keys.highlighted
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
        if (entries !== null)
            visit(entries);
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
