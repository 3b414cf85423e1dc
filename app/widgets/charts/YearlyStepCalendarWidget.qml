// The yearly step calendar widget: every day of the year as a square under the year and the streak, with the
// days the goal was reached and the average (large); the last sixteen weeks, a column a week (medium).
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Vexlo.UI
import Vexlo.Widgets.Charts

Item {
    id: root

    required property string family
    required property var entry

    readonly property bool large: family === "systemLarge"

    ChartWidgetFormat {
        id: format
    }

    WidgetSurface {
        id: surface
        anchors.fill: parent
        padding: root.large ? 16 : 13
        glowBase: root.entry.theme.inProgress
        glowFade: 0.7
    }

    ColumnLayout {
        visible: root.large
        anchors.fill: parent
        anchors.margins: surface.padding
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            StyledText {
                objectName: "yearText"
                text: root.entry.yearText
                textStyle: Typography.Title3
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            Item {
                Layout.fillWidth: true
            }
            Row {
                objectName: "streakGroup"
                visible: root.entry.streakText.length > 0
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "flame.fill"
                    size: 15
                    color: Colors.orange
                }
                StyledText {
                    objectName: "streakText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.entry.streakText
                    textStyle: Typography.Subheadline
                    weight: Font.Medium
                    design: Typography.Rounded
                }
            }
        }
        Item {
            id: largeArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Grid {
                id: largeGrid
                objectName: "yearGrid"
                readonly property int rowCount: root.entry.largeRows
                readonly property int columnCount: root.entry.largeColumns
                readonly property real cell: Math.max(0, Math.min(
                    (largeArea.height - (rowCount - 1) * spacing) / rowCount,
                    (largeArea.width - (columnCount - 1) * spacing) / columnCount))
                anchors.centerIn: parent
                columns: columnCount
                spacing: 2
                Repeater {
                    model: root.large ? root.entry.largeCells : []
                    delegate: ContinuousRectangle {
                        required property var modelData
                        objectName: "yearCell"
                        width: largeGrid.cell
                        height: largeGrid.cell
                        radius: 2
                        fillColor: Appearance.isDark ? modelData.fillDark : modelData.fill
                    }
                }
            }
        }
        Item {
            Layout.minimumHeight: 8
            Layout.preferredHeight: 8
        }
        RowLayout {
            Layout.fillWidth: true
            Row {
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "target"
                    size: 12
                    color: root.entry.theme.completed
                }
                StyledText {
                    objectName: "daysReachedText"
                    text: root.entry.daysReachedText
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Row {
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chart.bar.fill"
                    size: 12
                    color: root.entry.theme.inProgress
                }
                StyledText {
                    objectName: "averageText"
                    text: root.entry.averageText
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
            }
        }
    }

    Item {
        visible: !root.large
        anchors.fill: parent
        anchors.margins: surface.padding
        id: mediumArea
        Grid {
            id: mediumGrid
            objectName: "activityGrid"
            readonly property int rowCount: root.entry.mediumRows
            readonly property int columnCount: root.entry.mediumColumns
            readonly property real cell: Math.max(0, Math.min(
                (mediumArea.height - (rowCount - 1) * spacing) / rowCount,
                (mediumArea.width - (columnCount - 1) * spacing) / columnCount))
            anchors.centerIn: parent
            columns: columnCount
            spacing: 4
            Repeater {
                model: root.large ? [] : root.entry.mediumCells
                delegate: Item {
                    id: cell
                    required property var modelData
                    readonly property bool corner: modelData.corners.length > 0
                    readonly property color fill: Appearance.isDark ? modelData.fillDark : modelData.fill
                    objectName: "activityCell"
                    width: mediumGrid.cell
                    height: mediumGrid.cell
                    ContinuousRectangle {
                        anchors.fill: parent
                        visible: !cell.corner
                        radius: 4
                        fillColor: cell.fill
                    }
                    Shape {
                        anchors.fill: parent
                        visible: cell.corner
                        antialiasing: true
                        ShapePath {
                            strokeColor: "transparent"
                            fillColor: cell.fill
                            PathSvg {
                                path: cell.corner ? format.cellPath(cell.width, cell.height, 4, 16,
                                                                    cell.modelData.corners) : ""
                            }
                        }
                    }
                }
            }
        }
    }
}
