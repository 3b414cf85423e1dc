// The monthly step chart widget: the month's date, distance and steps over one bar a day.
import QtQuick
import Vexlo.UI
import Vexlo.Widgets.Charts

Item {
    id: root

    required property string family
    required property var entry

    ChartWidgetFormat {
        id: format
    }

    WidgetSurface {
        anchors.fill: parent
        glow: WidgetSurface.Radial
        glowBase: root.entry.theme.completed
        glowCenter: Qt.point(0.5, 1)
        glowRadius: 200

        Column {
            id: column
            anchors.fill: parent
            spacing: 8

            StepChartHeader {
                id: header
                width: parent.width
                entry: root.entry
            }
            Chart {
                id: chart
                objectName: "monthlyChart"
                width: parent.width
                height: column.height - header.height - column.spacing
                xScale: Chart.Category
                barCornerRadius: 2
                bars: root.entry.bars.map(bar => ChartMarks.bar({
                    x: bar.x,
                    y: bar.y,
                    color: Appearance.isDark ? bar.colorDark : bar.color
                }))
                xAxis.marks: ChartAxis.Values
                xAxis.values: root.entry.dayMarks
                xAxis.label: value => {
                    const text = root.entry.dayLabels[value];
                    return text ? {text: text, minimumWidth: 20} : "";
                }
                yAxis.label: value => format.stepAxisLabel(value)
            }
        }
    }
}
