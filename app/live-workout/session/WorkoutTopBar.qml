// The workout screens' top bar under the status bar: the leading and trailing controls at the edges and the
// principal item centred between them, kept clear of both. Callers centre their items vertically in the slots.
import QtQuick

Item {
    id: root

    /// The space the status bar takes above the bar.
    property real topInset: 54
    property alias leadingContent: leadingSlot.data
    property alias principalContent: principalSlot.data
    property alias trailingContent: trailingSlot.data

    implicitHeight: topInset + 52

    Item {
        y: root.topInset
        width: root.width
        height: 52

        Item {
            id: leadingSlot
            objectName: "topBarLeading"
            x: 16
            width: childrenRect.width
            height: parent.height
        }
        Item {
            id: principalSlot
            objectName: "topBarPrincipal"
            readonly property real edge: 16 + Math.max(leadingSlot.width, trailingSlot.width) + 8
            x: edge
            width: Math.max(0, root.width - 2 * edge)
            height: parent.height
        }
        Item {
            id: trailingSlot
            objectName: "topBarTrailing"
            x: root.width - 16 - width
            width: childrenRect.width
            height: parent.height
        }
    }
}
