// Scrolls its target into view inside the nearest Flickable that holds it, with a margin around it: for what the
// keyboard reaches in a scrolling list.
import QtQuick

QtObject {
    property Item target: null
    property real margin: 8

    function reveal() {
        if (target === null)
            return;
        for (let view = target.parent; view !== null; view = view.parent) {
            if (!(view instanceof Flickable))
                continue;
            const flickable = view as Flickable;
            const top = target.mapToItem(flickable.contentItem, 0, 0).y - margin;
            const bottom = top + target.height + 2 * margin;
            // A list's content can start above 0 (a ListView's header lies at a negative origin).
            const highest = flickable.originY;
            const lowest = Math.max(highest, flickable.originY + flickable.contentHeight - flickable.height);
            if (top < flickable.contentY)
                flickable.contentY = Math.max(highest, top);
            else if (bottom > flickable.contentY + flickable.height)
                flickable.contentY = Math.min(lowest, bottom - flickable.height);
            return;
        }
    }
}
