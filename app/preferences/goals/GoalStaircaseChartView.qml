// The goal history as a staircase in the theme's accent: each goal held until the next change and carried on to
// today, over a fading area, with a dot on the last point, goal marks on the leading side and dates below.
// Nothing at all while the log is empty.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Item {
    id: chart

    required property QtObject settings
    readonly property GoalStaircaseModel model: GoalStaircaseModel {
        settings: chart.settings
    }
    readonly property color accent: model.accent

    objectName: "goalStaircaseChart"
    visible: !model.isEmpty
    implicitHeight: model.isEmpty ? 0 : 180

    readonly property real axisWidth: 40
    readonly property real dateHeight: 20
    readonly property real plotWidth: width - axisWidth - 8
    readonly property real plotHeight: height - dateHeight - 8

    function xAt(fraction) { return 8 + fraction * (plotWidth - 16) }
    function yAt(fraction) { return 8 + (1 - fraction) * (plotHeight - 8) }

    Repeater {
        model: chart.model.goalTicks
        delegate: Item {
            id: tick
            required property var modelData
            width: chart.width
            y: chart.yAt(tick.modelData.y)
            Rectangle {
                width: chart.plotWidth
                height: 0.5
                color: Colors.separator
            }
            StyledText {
                x: chart.plotWidth + 6
                y: -height / 2
                text: tick.modelData.label
                textStyle: Typography.Caption2
                color: Colors.secondaryLabel
            }
        }
    }
    Repeater {
        model: chart.model.dateTicks
        delegate: StyledText {
            required property var modelData
            objectName: "goalChartDate"
            x: Math.max(0, Math.min(chart.plotWidth - width, chart.xAt(modelData.x) - width / 2))
            y: chart.plotHeight + 6
            text: modelData.label
            textStyle: Typography.Caption2
            color: Colors.secondaryLabel
        }
    }

    Canvas {
        id: canvas
        width: chart.plotWidth
        height: chart.plotHeight
        readonly property var points: chart.model.points
        readonly property color accent: chart.accent
        onPointsChanged: requestPaint()
        onAccentChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (points.length === 0)
                return
            const base = chart.yAt(0)
            // The value holds until the next point: a step at the end of each interval.
            ctx.beginPath()
            ctx.moveTo(chart.xAt(points[0].x), chart.yAt(points[0].y))
            for (let i = 1; i < points.length; ++i) {
                ctx.lineTo(chart.xAt(points[i].x), chart.yAt(points[i - 1].y))
                ctx.lineTo(chart.xAt(points[i].x), chart.yAt(points[i].y))
            }
            ctx.lineTo(chart.xAt(points[points.length - 1].x), base)
            ctx.lineTo(chart.xAt(points[0].x), base)
            ctx.closePath()
            const fill = ctx.createLinearGradient(0, 0, 0, base)
            fill.addColorStop(0, Qt.rgba(accent.r, accent.g, accent.b, 0.3))
            fill.addColorStop(1, Qt.rgba(accent.r, accent.g, accent.b, 0.05))
            ctx.fillStyle = fill
            ctx.fill()
            ctx.beginPath()
            ctx.moveTo(chart.xAt(points[0].x), chart.yAt(points[0].y))
            for (let j = 1; j < points.length; ++j) {
                ctx.lineTo(chart.xAt(points[j].x), chart.yAt(points[j - 1].y))
                ctx.lineTo(chart.xAt(points[j].x), chart.yAt(points[j].y))
            }
            ctx.strokeStyle = accent
            ctx.lineWidth = 2
            ctx.stroke()
            for (let k = 0; k < points.length; ++k) {
                if (!points[k].last)
                    continue
                ctx.beginPath()
                ctx.arc(chart.xAt(points[k].x), chart.yAt(points[k].y), 3.6, 0, 2 * Math.PI)
                ctx.fillStyle = accent
                ctx.fill()
            }
        }
    }
}
