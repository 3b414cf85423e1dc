// The home chart section's month, by the model's range and selection. Compiled the first time the range shows a
// month: a start shows the day's hours.
import QtQuick
import Vexlo.Presentation
import Vexlo.Home

MonthlyStepsChartView {
    id: root

    required property HomeModel home
    /// The section it is drawn in, for its height.
    required property Item section
    required property StepsChartInteraction rangeInteraction

    objectName: "monthlyChart"
    settings: home.settings
    chartHeight: section.sectionHeight
    stepRecords: home.monthRecords
    allDays: Array.from({ length: 31 }, (_, i) => String(i + 1))
    chartDateSelection: home.showsRangeChart ? undefined : home.chartDateSelection
    interaction: home.showsRangeChart ? rangeInteraction : null
    // The range chart's keys start from the day on show; a month's from none.
    currentDate: home.showsRangeChart ? home.selectedDate : undefined
    onChartDateSelectionEdited: date => home.editChartDateSelection(date)
}
