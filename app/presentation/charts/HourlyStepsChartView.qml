// One day's steps, one bar an hour, all in the goal colour once the day's total reached the goal in force that day.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation

Item {
    id: root

    /// The bars (a list of HourlyStepData), in the order given.
    property var hourlySteps: []
    property real totalSteps: 0
    /// The day shown; it picks the goal in force.
    property date date
    /// One colour for every bar; unset, the bars take the goal's colours.
    property color color
    /// A fixed chart height in points; undefined takes all the height offered.
    property var chartHeight: undefined
    /// Run when the chart is tapped; null leaves the chart no tap target.
    property var tapAction: null
    /// The settings whose goal and colour changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    readonly property alias model: chartModel

    implicitWidth: 320
    implicitHeight: chartHeight !== undefined ? chartHeight : 180

    HourlyStepsChartModel {
        id: chartModel
        settings: root.settings
        hourlySteps: root.hourlySteps
        totalSteps: root.totalSteps
        date: root.date
        color: root.color
    }

    TapToOpenModifier {
        objectName: "hourlyTapTarget"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: root.chartHeight !== undefined ? Math.min(root.chartHeight, root.height) : root.height
        action: root.tapAction
        Accessible.name: chartModel.accessibleName

        Chart {
            id: chart
            objectName: "hourlyChart"
            anchors.fill: parent
            xScale: Chart.Integer
            // The whole day, so the hour marks stay put from one day to the next and an empty day keeps its axes.
            xDomain: ChartMarks.domain(0, 23)
            animatesChanges: true
            bars: chartModel.chartBars
            xAxis.marks: ChartAxis.Stride
            xAxis.stride: 6
            xAxis.label: value => chartModel.xLabel(value)
            yAxis.label: value => chartModel.yLabel(value)
        }
    }
}
