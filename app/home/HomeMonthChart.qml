// The home chart section's month, by the model's range and selection. Compiled the first time the range shows a
// month: a start shows the day's hours.
import QtQuick
import Vexlo.Presentation
import Vexlo.Home

MonthlyStepsChartView {
    id: root

    required property HomeModel home
    required property StepsChartInteraction rangeInteraction

    objectName: "monthlyChart"
    settings: home.settings
    // The loader sizes it to the chart section.
    chartHeight: height
    // The records are the model's own C++ list, a type the linter's description of the model lacks.
    // qmllint disable type
    stepRecords: home.monthRecords
    // qmllint enable type
    allDays: Array.from({ length: 31 }, (_, i) => String(i + 1))
    chartDateSelection: home.showsRangeChart ? undefined : home.chartDateSelection
    interaction: home.showsRangeChart ? rangeInteraction : null
    // The range chart's keys start from the day on show; a month's from none.
    currentDate: home.showsRangeChart ? home.selectedDate : undefined
    onChartDateSelectionEdited: date => home.editChartDateSelection(date)
}
