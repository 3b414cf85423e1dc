// A bullet or numbered list of an answer. Numbers count from 1 whatever the source wrote; lists do not nest.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Coach

Column {
    id: root

    required property int index
    required property var itemSources
    required property var itemMarkups
    required property var itemPlains
    property bool ordered: false
    property bool streaming: false
    property color textColor: Colors.label

    objectName: "markdownBlock" + index
    spacing: 4

    Repeater {
        model: root.itemMarkups.length
        Row {
            id: itemRow
            required property int index
            spacing: 8
            StyledText {
                id: marker
                objectName: "markdownListMarker"
                text: root.ordered ? qsTr("%1.", "Number of an item in a numbered list").arg(itemRow.index + 1) : "\u2022"
                color: root.textColor
                monospacedDigits: true
                Accessible.ignored: true
            }
            InlineText {
                objectName: "markdownListItem"
                width: root.width - marker.width - 8
                source: root.itemSources[itemRow.index] ?? ""
                markup: root.itemMarkups[itemRow.index] ?? ""
                plain: root.itemPlains[itemRow.index] ?? ""
                streaming: root.streaming
                color: root.textColor
            }
        }
    }
}
