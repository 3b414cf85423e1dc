// A chart: draws what ChartCore lays out (see ChartItem.h for the properties): hairline grid, bars, the
// selection outline, rules, lines, areas, points and the axis labels in the caption font.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

ChartCore {
    id: root
    textScale: Typography.scale

    /// Grid lines and ticks; the platform draws them as hairlines in a faint secondary colour.
    property color gridColor: Colors.withOpacity(Colors.secondaryLabel, Appearance.isDark ? 0.45 : 0.3)
    /// The selected bar's outline: drawn this far outside the bar, with this corner radius and colour.
    property real selectionOutlineInset: 4
    property real selectionOutlineRadius: barCornerRadius
    property color selectionOutlineColor: Colors.label

    /// The plot frame in this item's coordinates, or undefined before the first layout.
    function plotFrame(): var { return root.proxyPlotFrame() }
    /// The x value's text at `x` points from the plot frame's left edge, or undefined.
    function xValueAt(x: real): var { return root.proxyXValueAt(x) }
    /// The distance of `value` from the plot frame's top edge, or undefined.
    function yPosition(value: real): var { return root.proxyYPosition(value) }

    readonly property int animationDuration: animatesChanges ? Motion.defaultSpringDuration : 0
    // Only a chart on show animates: a hidden one has nothing to show, a chart whose window is going away must
    // start no animation on bars that are about to be destroyed, and one drawn into a picture shows its bars at once.
    readonly property bool animating: animatesChanges && visible && Window.window !== null && Motion.animatesIn(root)

    component GridLine: Rectangle {
        color: root.gridColor
        antialiasing: false
    }

    Repeater {
        model: root.yMarks
        delegate: GridLine {
            required property chartAxisMark modelData
            visible: modelData.grid
            x: root.plotRect.x - (modelData.tick && root.yAxis.edge === ChartAxis.Leading ? root.tickLength : 0)
            y: Math.round(modelData.position) - (modelData.position >= root.plotRect.bottom - 0.5 ? 1 : 0)
            width: root.plotRect.width + (modelData.tick ? root.tickLength : 0)
            height: 1
        }
    }
    Repeater {
        model: root.xMarks
        delegate: GridLine {
            required property chartAxisMark modelData
            visible: modelData.grid
            x: Math.round(modelData.position) - (modelData.position >= root.plotRect.right - 0.5 ? 1 : 0)
            y: root.plotRect.y
            width: 1
            height: root.plotRect.height + (modelData.tick ? root.tickLength : 0)
        }
    }

    Repeater {
        objectName: "chartBars"
        model: root.barModel
        delegate: Item {
            id: bar
            objectName: "chartBar"
            required property rect rect
            required property color color
            required property color gradientTop
            required property real barOpacity
            required property bool selected

            x: rect.x
            y: rect.y
            width: rect.width
            height: rect.height

            Behavior on y {
                enabled: root.animating
                NumberAnimation {
                    duration: root.animationDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }
            Behavior on height {
                enabled: root.animating
                NumberAnimation {
                    duration: root.animationDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }
            Behavior on x {
                enabled: root.animating
                NumberAnimation {
                    duration: root.animationDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Motion.defaultSpringCurve
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: Math.min(root.barCornerRadius, width / 2, height / 2)
                opacity: bar.barOpacity
                antialiasing: true
                gradient: Gradient {
                    GradientStop { position: 0; color: bar.gradientTop }
                    GradientStop { position: 1; color: bar.color }
                }
                Behavior on opacity {
                    enabled: root.animating
                    NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad }
                }
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -root.selectionOutlineInset
                radius: root.selectionOutlineRadius
                color: "transparent"
                border.color: root.selectionOutlineColor
                border.width: 1
                antialiasing: true
                opacity: bar.selected ? 1 : 0
                Behavior on opacity {
                    enabled: root.animating
                    NumberAnimation { duration: Motion.easeDuration; easing.type: Easing.InOutQuad }
                }
            }
        }
    }

    ChartMarksLayer {
        anchors.fill: parent
        chart: root
    }

    Repeater {
        model: root.xMarks
        delegate: Text {
            required property chartAxisMark modelData
            objectName: "chartXLabel"
            visible: modelData.hasLabel
            x: modelData.labelRect.x
            y: modelData.labelRect.y
            width: modelData.labelRect.width
            height: modelData.labelRect.height
            text: visible ? modelData.label.text : ""
            horizontalAlignment: modelData.align
            verticalAlignment: Text.AlignVCenter
            font.family: root.labelFont.family
            font.pixelSize: root.labelFont.pixelSize
            font.weight: visible && modelData.label.bold ? Font.Bold : Font.Normal
            color: root.xAxis.labelColor.valid ? root.xAxis.labelColor : Colors.secondaryLabel
        }
    }
    Repeater {
        model: root.yMarks
        delegate: Text {
            required property chartAxisMark modelData
            objectName: "chartYLabel"
            visible: modelData.hasLabel
            x: modelData.labelRect.x
            y: modelData.labelRect.y
            width: modelData.labelRect.width
            height: modelData.labelRect.height
            text: visible ? modelData.label.text : ""
            horizontalAlignment: modelData.align
            verticalAlignment: Text.AlignVCenter
            font.family: root.labelFont.family
            font.pixelSize: root.labelFont.pixelSize
            font.weight: visible && modelData.label.bold ? Font.Bold : Font.Normal
            color: root.yAxis.labelColor.valid ? root.yAxis.labelColor : Colors.secondaryLabel
        }
    }
}
