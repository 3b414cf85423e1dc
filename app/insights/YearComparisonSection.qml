// Year over year: the steps or distance of a window of years, as bars of their totals or lines of their months,
// with a stepper for how many years, the chart style button, the metric picker, and a tap that selects a bar or
// a month; from the keyboard each is a stop of Tab, and the chart's arrows select as its taps do.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Insights

ColumnLayout {
    id: section

    required property InsightsModel model
    readonly property var comparison: model.comparison

    objectName: "yearComparison"
    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        StyledText { text: section.comparison.title; textStyle: Typography.Title3; weight: Font.DemiBold }
        Item { Layout.fillWidth: true }
        // How many years are compared: one to seven in bars, one to five in lines.
        // Each half is a button for Tab, Space and Return; the arrows, Home and End on either step the count.
        Row {
            objectName: "comparisonStepper"
            spacing: 2
            Accessible.name: qsTr("Years compared: %1").arg(section.model.comparisonYears)
            Keys.onPressed: event => event.accepted = section.model.comparisonYearsKeyPressed(event.key)
            Repeater {
                model: [{ symbol: "minus", step: -1, name: "comparisonFewerYears" },
                        { symbol: "plus", step: 1, name: "comparisonMoreYears" }]
                PlainButton {
                    id: stepButton
                    required property var modelData
                    readonly property int target: section.model.comparisonYears + modelData.step
                    readonly property bool allowed: target >= 1 && target <= section.comparison.maxYears
                    objectName: modelData.name
                    width: 40
                    height: 30
                    focusCornerRadius: 8
                    opacity: allowed ? 1 : 0.4
                    Accessible.name: stepButton.modelData.step < 0 ? section.comparison.fewerYearsLabel
                                                                   : section.comparison.moreYearsLabel
                    onTriggered: if (stepButton.allowed)
                        section.model.comparisonYears = stepButton.target
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        color: Colors.withOpacity(Colors.secondary, stepButton.pressed ? 0.24 : 0.12)
                    }
                    Symbol { anchors.centerIn: parent; name: stepButton.modelData.symbol; size: 14; color: Colors.label }
                }
            }
        }
        PlainButton {
            id: styleButton
            objectName: "chartStyleButton"
            Layout.preferredWidth: 32
            Layout.preferredHeight: 30
            focusCornerRadius: 8
            Accessible.name: section.model.comparisonBars ? qsTr("Show months as lines") : qsTr("Show years as bars")
            onTriggered: section.model.comparisonBars = !section.model.comparisonBars
            Symbol {
                anchors.centerIn: parent
                name: section.comparison.styleSymbol
                size: 17
                color: Colors.label
                opacity: styleButton.pressed ? 0.5 : 1
            }
        }
    }
    InsightsCard {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                PlainButton {
                    id: metricButton
                    objectName: "comparisonMetricButton"
                    implicitWidth: metricRow.implicitWidth
                    implicitHeight: metricRow.implicitHeight
                    focusCornerRadius: 6
                    Accessible.name: section.comparison.metric
                    onTriggered: section.model.comparisonDistance = !section.model.comparisonDistance
                    Row {
                        id: metricRow
                        spacing: 4
                        opacity: metricButton.pressed ? 0.5 : 1
                        StyledText {
                            objectName: "comparisonMetric"
                            text: section.comparison.metric
                            weight: Font.DemiBold
                            color: Colors.secondaryLabel
                        }
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.down"
                            size: 12
                            color: Colors.secondaryLabel
                        }
                    }
                }
                Item { Layout.fillWidth: true }
                StyledText { objectName: "selectedBarValue"; text: section.comparison.selectedValue; weight: Font.DemiBold }
            }
            // Bars of the totals, all in blue, a category a year; a selected bar keeps its strength and dims the
            // others. The chart on show takes Tab; its arrows select a bar or a month as taps do.
            Chart {
                id: barChart
                objectName: "comparisonBars"
                visible: section.model.comparisonBars
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                xScale: Chart.Category
                animatesChanges: true
                bars: section.comparison.bars.map(bar => ChartMarks.bar({
                    x: bar.year, y: bar.amount, color: Colors.systemBlue, gradient: true,
                    opacity: bar.dimmed ? 0.5 : 1
                }))
                xAxis.labelAnchor: ChartAxis.Centered
                yAxis.label: value => section.model.comparisonAxisLabel(value)
                activeFocusOnTab: visible
                Accessible.role: Accessible.Chart
                Accessible.name: section.comparison.chartAccessibleName
                Keys.onPressed: event => event.accepted = section.model.comparisonKeyPressed(event.key)
                FocusRing {
                    cornerRadius: 8
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        const frame = barChart.plotFrame();
                        if (frame === undefined)
                            return;
                        const year = barChart.xValueAt(mouse.x - frame.x);
                        if (year !== undefined)
                            section.model.selectedBarYear = year;
                    }
                }
            }
            // Lines of the months, a colour a year, on a January-to-December scale; a year with a single month
            // shows it as a point. A tap picks the nearest month and shows each year's value.
            Chart {
                id: lineChart
                objectName: "lineChart"
                visible: !section.model.comparisonBars
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                readonly property int month: section.model.selectedLineMonth
                readonly property var lineData: section.comparison.lines
                xScale: Chart.Integer
                xDomain: ChartMarks.domain(1, 12)
                xAxis.marks: ChartAxis.Values
                xAxis.values: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]
                xAxis.labelAnchor: ChartAxis.Centered
                yAxis.label: value => section.model.comparisonAxisLabel(value)
                lines: lineData.map(line => ChartMarks.line({
                    color: Colors.named(line.color), lineWidth: 2, interpolation: Chart.Linear,
                    points: line.points.map(p => ({ x: p.month, y: p.amount }))
                }))
                points: {
                    const marks = [];
                    for (const line of lineData) {
                        for (const p of line.points) {
                            if (p.month === month || line.points.length === 1)
                                marks.push(ChartMarks.point({ x: p.month, y: p.amount, color: Colors.named(line.color),
                                                              size: 30 }));
                        }
                    }
                    return marks;
                }
                rules: month > 0 ? [ChartMarks.rule({ vertical: true, x: month, color: Colors.secondaryLabel,
                                                      opacity: 0.5, lineWidth: 1, dash: [4, 2] })] : []
                activeFocusOnTab: visible
                Accessible.role: Accessible.Chart
                Accessible.name: section.comparison.chartAccessibleName
                Keys.onPressed: event => event.accepted = section.model.comparisonKeyPressed(event.key)
                FocusRing {
                    cornerRadius: 8
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => {
                        const frame = lineChart.plotFrame();
                        if (frame === undefined || frame.width <= 0)
                            return;
                        const value = 1 + (mouse.x - frame.x) / frame.width * 11;
                        section.model.selectedLineMonth = Math.max(1, Math.min(12, Math.round(value)));
                    }
                }
                Rectangle {
                    id: tooltip
                    objectName: "monthTooltip"
                    // Read again on every layout of the chart (plotRect announces it).
                    readonly property var frame: lineChart.plotRect.width > 0 ? lineChart.plotFrame() : undefined
                    readonly property var monthX: lineChart.month > 0 && lineChart.plotRect.width > 0
                                                  ? lineChart.xPosition(lineChart.month) : undefined
                    readonly property real centre: monthX === undefined || frame === undefined ? 0
                        : monthX < 54 ? 54 : Math.min(monthX, frame.width - 54)
                    visible: section.comparison.tooltipMonth.length > 0 && frame !== undefined && monthX !== undefined
                    width: tip.implicitWidth + 16
                    height: tip.implicitHeight + 12
                    x: frame === undefined ? 0 : frame.x + centre - width / 2
                    // Centred 8 points below the plot's top, kept inside the chart.
                    y: frame === undefined ? 0 : Math.max(0, frame.y + 8 - height / 2)
                    radius: 6
                    color: Colors.withOpacity(Colors.secondarySystemBackground, 0.95)
                    Column {
                        id: tip
                        x: 8
                        y: 6
                        spacing: 2
                        StyledText { text: section.comparison.tooltipMonth; textStyle: Typography.Caption2; weight: Font.DemiBold; color: Colors.secondaryLabel }
                        Repeater {
                            model: section.comparison.tooltip
                            Row {
                                id: tipRow
                                required property var modelData
                                spacing: 4
                                Rectangle { width: 6; height: 6; radius: 3; anchors.verticalCenter: parent.verticalCenter; color: Colors.named(tipRow.modelData.color) }
                                StyledText { text: tipRow.modelData.text; textStyle: Typography.Caption2; weight: Font.Medium }
                            }
                        }
                    }
                }
            }
            // The years of the lines, the year on show in its colour and bold.
            Row {
                visible: !section.model.comparisonBars
                spacing: 12
                Repeater {
                    model: section.comparison.lines
                    Row {
                        id: legendItem
                        required property var modelData
                        spacing: 4
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: legendItem.modelData.selected ? 3 : 2
                            radius: 1
                            color: Colors.named(legendItem.modelData.color)
                        }
                        StyledText {
                            text: legendItem.modelData.year
                            textStyle: Typography.Caption
                            weight: legendItem.modelData.selected ? Font.Bold : Font.Normal
                            color: legendItem.modelData.selected ? Colors.named(legendItem.modelData.color) : Colors.secondaryLabel
                        }
                    }
                }
            }
        }
    }
}
