// The shape of every modifier here: one content item shown at its own size (or filling the modifier when the
// caller sizes it), with layers `behind` it and `over` it. Modifiers add no spacing of their own.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    default property alias content: holder.data
    /// Layers drawn under the content (fills, shadows) and over it (borders).
    property alias behind: back.data
    property alias over: front.data
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: contentItem ? contentItem.implicitWidth : 0
    implicitHeight: contentItem ? contentItem.implicitHeight : 0

    onContentItemChanged: {
        if (contentItem)
            contentItem.anchors.fill = holder
    }

    Item {
        id: back
        anchors.fill: parent
        z: -1
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Item {
        id: front
        anchors.fill: parent
        z: 1
    }
}
