// One figure of the photo step image: its label over its value, both leading-aligned and white.
import QtQuick
import Vexlo.Home

Column {
    id: root

    required property string label
    required property string value
    required property font labelFont
    required property font valueFont

    spacing: 8

    Text {
        width: root.width
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        text: root.label
        color: "white"
        font: root.labelFont
    }
    Text {
        objectName: root.objectName + "Value"
        width: root.width
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        text: root.value
        color: "white"
        font: root.valueFont
    }
}
