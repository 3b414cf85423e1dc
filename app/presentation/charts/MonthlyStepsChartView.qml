// One month of steps, one bar a day: recorded days first, then the days of `allDays` without a record. A selected
// day keeps full opacity with an outline and a bold label; the other bars fade.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// The month's day records (a list of StepDailyRecord), in bar order.
    property var stepRecords: []
    /// The selected day, owned by the caller (a Date, or undefined). The chart never writes it: in SelectBar it
    /// asks through `chartDateSelectionEdited`, and the caller's binding brings the value back.
    property var chartDateSelection: undefined
    /// The maximum chart height in points; undefined for no limit.
    property var chartHeight: undefined
    /// PickDay or SelectBar; null acts as SelectBar.
    property StepsChartInteraction interaction: null
    /// Day labels that always get a bar.
    property var allDays: []

    /// The day the keys move from while no bar is selected (the screen's date), or undefined.
    property var currentDate: undefined
    /// The settings whose goal and colour changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    signal chartDateSelectionEdited(var date)

    readonly property alias model: chartModel

    implicitWidth: 320
    implicitHeight: chartHeight !== undefined ? chartHeight : 180
    // From the keyboard, the arrows pick days as taps on their bars do.
    activeFocusOnTab: true
    Keys.onPressed: event => event.accepted = chartModel.keyPressed(event.key)
    Accessible.role: Accessible.Chart
    Accessible.name: chartModel.accessibleName

    FocusRing {
        cornerRadius: 8
    }

    MonthlyStepsChartModel {
        id: chartModel
        haptics: Haptics
        settings: root.settings
        stepRecords: root.stepRecords
        chartDateSelection: root.chartDateSelection
        interaction: root.interaction
        currentDate: root.currentDate
        allDays: root.allDays
        onChartDateSelectionEdited: date => root.chartDateSelectionEdited(date)
    }

    Chart {
        id: chart
        objectName: "monthlyChart"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: root.chartHeight !== undefined ? Math.min(root.chartHeight, root.height) : root.height
        xScale: Chart.Category
        animatesChanges: true
        bars: chartModel.chartBars
        barCornerRadius: 2
        selectedX: chartModel.selectedX
        xAxis.label: value => chartModel.xAxisLabel(value)
        yDomain: chartModel.yDomain
        yAxis.marks: ChartAxis.Stride
        yAxis.stride: chartModel.yStride
        yAxis.label: value => chartModel.yLabel(value)

        TapHandler {
            objectName: "monthlyTapHandler"
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onTapped: eventPoint => chartModel.tap(eventPoint.position.x, eventPoint.position.y, chart)
        }
    }
}
