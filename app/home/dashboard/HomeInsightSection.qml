// The dashboard column's insight below its tiles: the step comparison or the yearly goal, by the insight mode.
// While one of those two is chosen, a tap anywhere on the section opens the picker (Off, Average, Yearly Goal)
// in a popover; a picked mode is reported through `modePicked` for the owner to store, and the widgets reload.
// The message and off show nothing here and take no tap.
import QtQuick
import Vexlo.Home

InsightPickerButton {
    id: root

    insight.placement: InsightContent.DashboardSection
    yearlySlot.anchors.horizontalCenter: root.horizontalCenter

    implicitWidth: comparisonView.visible ? comparisonView.implicitWidth : yearlySlot.implicitWidth
    implicitHeight: comparisonView.visible ? comparisonView.implicitHeight
                                           : (yearlySlot.item ? yearlySlot.implicitHeight : 0)

    AverageStepComparisonView {
        id: comparisonView
        objectName: "insightComparison"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.insight.kind === InsightContent.Comparison
        currentSteps: root.comparison ? root.comparison.currentSteps : 0
        averageSteps: root.comparison ? root.comparison.averageSteps : 0
        enableAnimation: root.enableAnimation
        totalBars: 20
        colorThemePreset: root.colorThemePreset
    }
}
