// The weekly step chart widget: "This Week" with the week's total over seven bars; the medium size adds the
// dashed goal line, the step axis and the unit.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Widgets.Charts

Item {
    id: root

    required property string family
    required property var entry

    readonly property bool medium: family === "systemMedium"
    readonly property var chartBars: entry.bars.map(bar => ChartMarks.bar({
        x: bar.x,
        y: bar.y,
        color: Appearance.isDark ? bar.colorDark : bar.color,
        gradient: bar.gradient
    }))

    ChartWidgetFormat {
        id: format
    }

    WidgetSurface {
        id: surface
        anchors.fill: parent
        glow: WidgetSurface.Radial
        glowBase: root.entry.theme.inProgress
        glowCenter: Qt.point(0.5, 1)
        glowRadius: root.medium ? 200 : 150
    }

    Column {
        visible: !root.medium
        anchors.fill: parent
        anchors.margins: surface.padding
        id: small
        spacing: 4
        Column {
            id: title
            spacing: 2
            StyledText {
                objectName: "weekTitle"
                text: root.entry.titleText
                textStyle: Typography.Caption
                weight: Font.Medium
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
            StyledText {
                objectName: "weekTotal"
                text: root.entry.totalText
                textStyle: Typography.Title2
                design: Typography.Serif
                monospacedDigits: true
            }
        }
        Chart {
            objectName: "weekChart"
            width: small.width
            height: small.height - title.height - small.spacing - 4
            xScale: Chart.Day
            barCornerRadius: 3
            bars: root.chartBars
            xAxis.visible: false
            yAxis.visible: false
        }
    }

    Column {
        visible: root.medium
        anchors.fill: parent
        anchors.margins: surface.padding
        id: medium
        spacing: 8
        RowLayout {
            id: row
            width: medium.width
            StyledText {
                objectName: "weekTitle"
                Layout.alignment: Qt.AlignBaseline
                Layout.fillWidth: true
                text: root.entry.titleText
                textStyle: Typography.Body
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            StyledText {
                objectName: "weekTotal"
                Layout.alignment: Qt.AlignBaseline
                text: root.entry.totalText
                textStyle: Typography.Title3
                design: Typography.Serif
                monospacedDigits: true
            }
            StyledText {
                Layout.alignment: Qt.AlignBaseline
                text: root.entry.unitText
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
        Chart {
            objectName: "weekChart"
            width: medium.width
            height: medium.height - row.height - medium.spacing
            xScale: Chart.Day
            barCornerRadius: 4
            bars: root.chartBars
            rules: [ChartMarks.rule({
                y: root.entry.stepGoal,
                color: root.entry.theme.completed,
                lineWidth: 1,
                dash: [6, 4]
            })]
            xAxis.marks: ChartAxis.Stride
            xAxis.stride: 1
            xAxis.labelColor: Colors.label
            xAxis.label: value => root.entry.dayLabels[value] ?? ""
            yAxis.label: value => format.compactStepAxisLabel(value)
        }
    }
}
