// An item of the history scroll view that knows its frame in the scroll view's own coordinates ("scroll"): its
// place in the content moved by the scroll offset, kept current by bindings as layout and scrolling move it.
import QtQuick

Item {
    id: item

    /// The item's identifier: its position among the month cards.
    property int trackId: 0
    /// The scroll view's offset and where this item's parent starts inside the scrolled content.
    property real scrollOffset: 0
    property real contentOrigin: 0

    readonly property rect frame: Qt.rect(x, contentOrigin + y - scrollOffset, width, height)
}
