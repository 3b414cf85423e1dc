// The steps of the shown period against an average: a row of bars filled in proportion, and below it an arrow
// and "2,000 behind 8,000 average" in the theme's in-progress colour (behind) or completed colour (ahead).
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Home

Column {
    id: root

    property double currentSteps: 0
    property double averageSteps: 0
    property bool enableAnimation: true
    property int totalBars: 20
    /// The raw text of the colour theme setting.
    property string colorThemePreset: "classic"

    readonly property alias presenter: comparison

    spacing: 4

    AverageStepComparison {
        id: comparison
        currentSteps: root.currentSteps
        averageSteps: root.averageSteps
        totalBars: root.totalBars
        colorThemePreset: root.colorThemePreset
    }

    Row {
        objectName: "comparisonBars"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 2
        Accessible.ignored: true

        Repeater {
            model: comparison.totalBars

            StyledText {
                required property int index
                objectName: "comparisonBar"
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25AE"
                textStyle: Typography.Subheadline
                color: index < comparison.filledCount ? comparison.themeColor
                                                      : Colors.withOpacity(Colors.secondaryLabel, 0.3)
                Behavior on color {
                    enabled: root.enableAnimation
                    ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    Row {
        objectName: "comparisonSummary"
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        Symbol {
            objectName: "comparisonArrow"
            anchors.verticalCenter: parent.verticalCenter
            name: comparison.symbolName
            size: 12
            color: comparison.themeColor
        }
        StyledText {
            objectName: "comparisonText"
            anchors.verticalCenter: parent.verticalCenter
            text: comparison.summaryText
            textStyle: Typography.Subheadline
            monospacedDigits: true
            color: comparison.themeColor
            Behavior on color {
                enabled: root.enableAnimation
                ColorAnimation { duration: 350 }
            }
        }
    }
}
