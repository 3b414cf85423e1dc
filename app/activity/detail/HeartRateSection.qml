// The heart-rate section of the stats sheet: its heading, the average and maximum, the readings over the
// workout's time as a line coloured by zone, and the time spent in each zone.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    required property HeartRateSectionPresenter presenter

    visible: presenter.shown
    spacing: 16

    Row {
        objectName: "heartRateHeader"
        spacing: 4
        Accessible.role: Accessible.Heading
        Accessible.name: root.presenter.title

        Symbol {
            objectName: "heartRateHeaderIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: "heart.fill"
            size: 12 * Typography.scale
            color: Colors.systemRed
        }
        StyledText {
            objectName: "heartRateTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: root.presenter.title
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            Accessible.ignored: true
        }
    }

    Row {
        objectName: "heartRateStats"
        spacing: 24

        HeartRateStat {
            objectName: "heartRateAverage"
            label: root.presenter.averageLabel
            value: root.presenter.averageText
        }
        HeartRateStat {
            objectName: "heartRateMax"
            label: root.presenter.maxLabel
            value: root.presenter.maxText
        }
    }

    Chart {
        objectName: "heartRateChart"
        visible: root.presenter.hasChart
        width: root.width
        height: 140
        xScale: Chart.Integer
        xDomain: root.presenter.xDomain
        yDomain: root.presenter.yDomain
        lines: root.presenter.chartLines
        yAxis.edge: ChartAxis.Leading
        xAxis.marks: ChartAxis.Values
        xAxis.values: root.presenter.xTicks
        xAxis.gridLines: true
        xAxis.ticks: true
        xAxis.label: value => root.presenter.elapsedLabel(value)
        Accessible.role: Accessible.Chart
        Accessible.name: root.presenter.title
    }

    Column {
        objectName: "heartRateZones"
        visible: root.presenter.hasZones
        width: root.width
        topPadding: 4
        spacing: 8

        Repeater {
            model: root.presenter.zoneRows

            RowLayout {
                id: zoneRow
                required property heartRateZoneRow modelData

                objectName: "heartRateZoneRow"
                width: root.width
                spacing: 0
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.label + (modelData.hasDurationLabel ? ", " + modelData.durationLabel : "")

                StyledText {
                    objectName: "zoneLabel"
                    Layout.preferredWidth: 64
                    text: zoneRow.modelData.label
                    textFormat: Text.PlainText
                    textStyle: Typography.Caption2
                    weight: Font.DemiBold
                    color: zoneRow.modelData.color
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                ZoneBar {
                    objectName: "zoneBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 18
                    color: zoneRow.modelData.color
                    fraction: zoneRow.modelData.fraction
                    durationLabel: zoneRow.modelData.hasDurationLabel ? zoneRow.modelData.durationLabel : undefined
                }
                StyledText {
                    objectName: "zoneRange"
                    Layout.preferredWidth: 100
                    text: zoneRow.modelData.rangeText
                    textFormat: Text.PlainText
                    textStyle: Typography.Caption2
                    design: Typography.Monospaced
                    color: Colors.secondary
                    horizontalAlignment: Text.AlignRight
                    Accessible.ignored: true
                }
            }
        }
    }

    component HeartRateStat: Column {
        id: stat
        property string label
        property string value
        /// The figure on show before the newest one, while it rolls away upwards.
        property string lastValue: value
        property bool built: false
        readonly property bool rolling: roll.running

        visible: value !== ""
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ", " + value + " " + root.presenter.unitText

        Component.onCompleted: built = true
        // Only a new figure rolls; the first one just shows.
        onValueChanged: {
            if (built && lastValue !== "") {
                outgoing.text = lastValue
                roll.restart()
            }
            lastValue = value
        }

        StyledText {
            objectName: "heartRateStatLabel"
            text: stat.label
            textFormat: Text.PlainText
            textStyle: Typography.Caption
            color: Colors.secondary
            Accessible.ignored: true
        }
        Item {
            implicitWidth: valueText.implicitWidth + 2 + unitText.implicitWidth
            implicitHeight: valueText.implicitHeight

            StyledText {
                id: valueText
                objectName: "heartRateStatValue"
                text: stat.value
                textFormat: Text.PlainText
                textStyle: Typography.Title2
                weight: Font.Bold
                monospacedDigits: true
                transform: Translate { id: incomingShift }
                Accessible.ignored: true
            }
            StyledText {
                id: outgoing
                objectName: "heartRateStatOutgoingValue"
                visible: stat.rolling
                textFormat: Text.PlainText
                textStyle: Typography.Title2
                weight: Font.Bold
                monospacedDigits: true
                transform: Translate { id: outgoingShift }
                Accessible.ignored: true
            }
            StyledText {
                id: unitText
                objectName: "heartRateStatUnit"
                x: valueText.implicitWidth + 2
                anchors.baseline: valueText.baseline
                text: root.presenter.unitText
                textFormat: Text.PlainText
                textStyle: Typography.Subheadline
                color: Colors.secondary
                Accessible.ignored: true
            }
        }

        ParallelAnimation {
            id: roll
            readonly property real distance: valueText.height * 0.6
            NumberAnimation { target: incomingShift; property: "y"; from: roll.distance; to: 0; duration: 350; easing.type: Easing.OutCubic }
            NumberAnimation { target: valueText; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.OutCubic }
            NumberAnimation { target: outgoingShift; property: "y"; from: 0; to: -roll.distance; duration: 350; easing.type: Easing.OutCubic }
            NumberAnimation { target: outgoing; property: "opacity"; from: 1; to: 0; duration: 350; easing.type: Easing.OutCubic }
        }
    }
}
