pragma ComponentBehavior: Bound
// One figure of the map overlay's grid: its label over its value, both from the cell's leading edge; long texts
// wrap inside the cell.
import QtQuick
import Vexlo.Activity

Column {
    id: root

    required property string label
    required property string value
    required property font labelFont
    required property font valueFont

    spacing: 8

    Text {
        objectName: "cellLabel"
        width: root.width
        wrapMode: Text.Wrap
        text: root.label
        color: "white"
        font: root.labelFont
    }
    Text {
        objectName: "cellValue"
        width: root.width
        wrapMode: Text.Wrap
        text: root.value
        color: "white"
        font: root.valueFont
    }
}
