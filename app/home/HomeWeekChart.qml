// The home chart section's week, by the model's range and selection. Compiled the first time the range shows a
// week: a start shows the day's hours.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

WeeklyStepsChartView {
    id: root

    required property HomeModel home
    required property StepsChartInteraction rangeInteraction

    objectName: "weeklyChart"
    settings: home.settings
    // The loader sizes it to the chart section.
    chartHeight: height
    // The records are the model's own C++ list, a type the linter's description of the model lacks.
    // qmllint disable type
    stepRecords: home.weekRecords
    // qmllint enable type
    color: Colors.secondaryLabel
    chartDateSelection: home.showsRangeChart ? undefined : home.chartDateSelection
    interaction: home.showsRangeChart ? rangeInteraction : null
    // The range chart's keys start from the day on show; a week's from none.
    currentDate: home.showsRangeChart ? home.selectedDate : undefined
    onChartDateSelectionEdited: date => home.editChartDateSelection(date)
}
