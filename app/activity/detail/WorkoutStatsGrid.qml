// The stats sheet's grid: two equal columns of stat cards in the presenter's order. A hidden card keeps its
// cell, so the cards after it stay where they always are.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Grid {
    id: root

    /// {key, title, value, unit, icon, colorName, hidden} per cell.
    required property var cards

    columns: 2
    columnSpacing: 24
    rowSpacing: 24
    horizontalItemAlignment: Grid.AlignLeft

    Repeater {
        model: root.cards

        StatCard {
            id: card
            required property var modelData

            objectName: "statCard_" + modelData.key
            width: (root.width - root.columnSpacing) / 2
            title: modelData.title
            value: modelData.value
            unit: modelData.unit
            icon: modelData.icon
            color: Colors.named(modelData.colorName)
            opacity: modelData.hidden ? 0 : 1
            Accessible.ignored: modelData.hidden
        }
    }
}
