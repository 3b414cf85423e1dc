// One figure of the transparent step image: the value over its upper-cased unit.
import QtQuick
import Vexlo.UI
import Vexlo.Home

Column {
    id: root

    required property string value
    required property string unit
    required property color primary
    required property color secondary

    spacing: 4

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.value
        color: root.primary
        font: StepShareExport.imageFont(22, Font.DemiBold, Typography.Default)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.unit
        color: root.secondary
        font: StepShareExport.trackedCapitals(11, Font.Medium, 1.2)
    }
}
