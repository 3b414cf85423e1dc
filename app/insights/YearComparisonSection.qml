// Year over year: the steps or distance of a window of years, as bars of their totals or lines of their months,
// with a stepper for how many years, the chart style button, the metric picker, and a tap that selects a bar or
// a month; from the keyboard each is a stop of Tab, and the chart's arrows select as its taps do.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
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
            // The scale's top: the largest total (bars) or month (lines).
            StyledText {
                objectName: "comparisonAxisTop"
                Layout.alignment: Qt.AlignRight
                text: section.comparison.axisTop
                textStyle: Typography.Caption2
                color: Colors.secondaryLabel
            }
            // Bars of the totals, all in blue; a selected bar keeps its strength and dims the others.
            // The chart on show takes Tab; its arrows select a bar or a month as taps do.
            Item {
                objectName: "comparisonBars"
                visible: section.model.comparisonBars
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                activeFocusOnTab: visible
                Accessible.role: Accessible.Chart
                Accessible.name: section.comparison.chartAccessibleName
                Keys.onPressed: event => event.accepted = section.model.comparisonKeyPressed(event.key)
                FocusRing {
                    cornerRadius: 8
                }
                Row {
                    id: yearBars
                    anchors.fill: parent
                    spacing: 12
                    readonly property var bars: section.comparison.bars
                    Repeater {
                        model: yearBars.bars
                        Item {
                            id: yearBar
                            required property var modelData
                            width: (yearBars.width - (yearBars.bars.length - 1) * 12) / Math.max(yearBars.bars.length, 1)
                            height: yearBars.height
                            opacity: yearBar.modelData.dimmed ? 0.5 : 1
                            Rectangle {
                                y: 112 - height
                                width: parent.width
                                height: 112 * yearBar.modelData.fraction
                                radius: 4
                                gradient: Gradient {
                                    GradientStop { position: 0; color: Qt.lighter(Colors.systemBlue, 1.15) }
                                    GradientStop { position: 1; color: Colors.systemBlue }
                                }
                            }
                            StyledText {
                                y: 116
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: yearBar.modelData.year
                                textStyle: Typography.Caption2
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: section.model.selectedBarYear = yearBar.modelData.year
                            }
                        }
                    }
                }
            }
            // Lines of the months, a colour a year; a tap picks the nearest month and shows each year's value.
            Item {
                id: lineChart
                objectName: "lineChart"
                visible: !section.model.comparisonBars
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                readonly property real plotHeight: 120
                activeFocusOnTab: visible
                Accessible.role: Accessible.Chart
                Accessible.name: section.comparison.chartAccessibleName
                Keys.onPressed: event => event.accepted = section.model.comparisonKeyPressed(event.key)
                FocusRing {
                    cornerRadius: 8
                }
                function xOf(month: real): real {
                    return (month - 1) / 11 * width
                }
                Repeater {
                    model: [0.25, 0.5, 0.75, 1]
                    Rectangle {
                        required property real modelData
                        width: lineChart.width
                        height: 1
                        y: lineChart.plotHeight * (1 - modelData)
                        color: Colors.withOpacity(Colors.secondary, 0.15)
                    }
                }
                Repeater {
                    model: section.comparison.lines
                    Shape {
                        id: line
                        required property var modelData
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: Colors.named(line.modelData.color)
                            strokeWidth: line.modelData.selected ? 3 : 2
                            fillColor: "transparent"
                            joinStyle: ShapePath.RoundJoin
                            capStyle: ShapePath.RoundCap
                            PathPolyline {
                                path: line.modelData.points.map(p => Qt.point(lineChart.xOf(p.month),
                                                                              lineChart.plotHeight * (1 - p.fraction)))
                            }
                        }
                    }
                }
                Rectangle {
                    visible: section.model.selectedLineMonth > 0
                    x: lineChart.xOf(Math.max(section.model.selectedLineMonth, 1))
                    width: 1
                    height: lineChart.plotHeight
                    color: Colors.withOpacity(Colors.secondary, 0.5)
                }
                Repeater {
                    model: 12
                    StyledText {
                        required property int index
                        x: lineChart.xOf(index + 1) - width / 2
                        y: lineChart.plotHeight + 4
                        text: index + 1
                        textStyle: Typography.Caption2
                        color: Colors.secondaryLabel
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: mouse => section.model.selectedLineMonth = Math.round(mouse.x / lineChart.width * 11) + 1
                }
                Rectangle {
                    objectName: "monthTooltip"
                    visible: section.comparison.tooltipMonth.length > 0
                    width: tip.implicitWidth + 16
                    height: tip.implicitHeight + 12
                    x: Math.min(Math.max(lineChart.xOf(Math.max(section.model.selectedLineMonth, 1)) - width / 2, 0),
                                lineChart.width - width)
                    y: 4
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
