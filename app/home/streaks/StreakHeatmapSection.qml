// The last 30 days in a calendar grid aligned to the user's week start, each day coloured by its share of the
// busiest day; a tap shows the day's stored record over the section.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

Item {
    id: root

    required property StreakModel model
    readonly property real cellSize: Math.min(100, (grid.width - 6 * 4) / 7)

    implicitHeight: column.implicitHeight + 36

    RoundedGlassCard {
        anchors.fill: parent
        cornerRadius: 20
        Item {}
    }

    Column {
        id: column
        x: 16
        y: 18
        width: root.width - 32
        spacing: 12

        StyledText {
            leftPadding: 4
            text: root.model.heatmapTitle
            fixedSize: 11
            weight: Font.DemiBold
            color: Colors.secondaryLabel
            Accessible.role: Accessible.Heading
        }

        Row {
            objectName: "weekdayHeader"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            Repeater {
                model: root.model.weekdaySymbols
                delegate: StyledText {
                    required property string modelData
                    width: root.cellSize
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                }
            }
        }

        Grid {
            id: grid
            objectName: "heatmapGrid"
            width: parent.width
            columns: 7
            spacing: 4
            leftPadding: (width - 7 * root.cellSize - 6 * 4) / 2

            Repeater {
                model: root.model.heatmap
                delegate: Item {
                    id: cell
                    required property int index
                    required property bool isDay
                    required property color cellColor
                    required property bool isSelected
                    required property string description
                    objectName: isDay ? "heatmapDay" : "heatmapBlank"
                    width: root.cellSize
                    height: root.cellSize
                    Accessible.role: isDay ? Accessible.Button : Accessible.NoRole
                    Accessible.name: description
                    Accessible.selected: isSelected
                    Accessible.onPressAction: root.model.tapCell(index)

                    ContinuousRectangle {
                        anchors.fill: parent
                        visible: cell.isDay
                        radius: 12
                        fillColor: cell.cellColor
                    }
                    ContinuousRectangle {
                        objectName: "heatmapSelection"
                        anchors.fill: parent
                        visible: cell.isDay && cell.isSelected
                        radius: 12
                        strokeColor: Colors.label
                        strokeWidth: 3
                    }
                    TapHandler {
                        enabled: cell.isDay
                        onTapped: root.model.tapCell(cell.index)
                    }
                }
            }
        }

        Row {
            objectName: "heatmapLegend"
            anchors.right: parent.right
            topPadding: 2
            spacing: 4

            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                rightPadding: 4
                text: root.model.legendLow
                fixedSize: 10
                color: Colors.secondaryLabel
            }
            Repeater {
                model: root.model.legendColors
                delegate: ContinuousRectangle {
                    required property color modelData
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    radius: 3
                    fillColor: modelData
                }
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 4
                text: root.model.legendHigh
                fixedSize: 10
                color: Colors.secondaryLabel
            }
        }
    }

    // The tapped day's record, over the grid: opaque under the row's own card surface.
    Rectangle {
        objectName: "selectedDayRow"
        x: 8
        y: 8
        width: root.width - 16
        height: dayRow.height
        radius: 20
        color: Colors.cardBackground
        opacity: root.model.hasSelectedRecord ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250; easing.type: Easing.InOutQuad } }

        DailyRecordRow {
            id: dayRow
            settings: root.model.settings
            width: parent.width
            date: root.model.selectedRecord.date
            stepCount: root.model.selectedRecord.stepCount
            goal: root.model.selectedRecord.goal
            distance: root.model.selectedRecord.distance
            calories: root.model.selectedRecord.calories
            showMonth: true
        }
    }
}
