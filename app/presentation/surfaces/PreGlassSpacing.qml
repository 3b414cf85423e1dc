// Extra room around content on systems before glass, where the drawn fallbacks need it; nothing from 26 on.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    default property alias content: holder.data
    property real spacing: 8
    readonly property real inset: Platform.hasGlass ? 0 : spacing
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * inset
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * inset
    onContentItemChanged: {
        if (contentItem)
            contentItem.anchors.fill = holder
    }

    Item {
        id: holder
        anchors.fill: parent
        anchors.margins: root.inset
    }
}
