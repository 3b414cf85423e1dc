// Scrolls its target into view, with a margin around it, inside each Flickable that holds it, innermost first: for
// what the keyboard reaches in a scrolling list, a sideways strip inside a scrolling page included. A Flickable
// whose foot a bar floats over says how much with a property `obscuredBottom`; the target stays above it.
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
            const at = target.mapToItem(flickable.contentItem, 0, 0);
            if (flickable.contentHeight > flickable.height) {
                const seen = flickable.height - (typeof view.obscuredBottom === "number" ? view.obscuredBottom : 0);
                const top = at.y - margin;
                const bottom = top + target.height + 2 * margin;
                // A list's content can start above 0 (a ListView's header lies at a negative origin).
                const highest = flickable.originY;
                const lowest = Math.max(highest, flickable.originY + flickable.contentHeight - flickable.height);
                if (top < flickable.contentY)
                    flickable.contentY = Math.max(highest, top);
                else if (bottom > flickable.contentY + seen)
                    flickable.contentY = Math.min(lowest, Math.max(highest, bottom - seen));
            }
            // A sideways list, whose margins lie outside its content.
            if (flickable.contentWidth > flickable.width) {
                const left = at.x - margin;
                const right = left + target.width + 2 * margin;
                const first = flickable.originX - flickable.leftMargin;
                const last = Math.max(first, flickable.originX + flickable.contentWidth + flickable.rightMargin
                                      - flickable.width);
                if (left < flickable.contentX)
                    flickable.contentX = Math.max(first, left);
                else if (right > flickable.contentX + flickable.width)
                    flickable.contentX = Math.min(last, right - flickable.width);
            }
        }
    }
}
