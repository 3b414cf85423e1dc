// The workout calendar widget: sixteen weeks as a grid of days, each column a week; a day's main workout shows
// its symbol in its colour, a day without one a faint dot, days to come nothing.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Widgets.Charts

Item {
    id: root

    required property string family
    required property var entry

    WidgetSurface {
        anchors.fill: parent
        padding: 13
        glowBase: root.entry.theme.inProgress
        glowFade: 0.7

        Item {
            id: area
            anchors.fill: parent

            Grid {
                id: grid
                objectName: "workoutGrid"
                readonly property int rowCount: root.entry.rows
                readonly property int columnCount: root.entry.columns
                readonly property real cell: Math.max(0, Math.min((area.height - (rowCount - 1) * spacing) / rowCount,
                                                                  (area.width - (columnCount - 1) * spacing) / columnCount))
                anchors.centerIn: parent
                columns: columnCount
                spacing: 4

                Repeater {
                    model: root.entry.cells
                    delegate: Item {
                        id: cell
                        required property var modelData
                        objectName: "workoutCell"
                        width: grid.cell
                        height: grid.cell

                        Symbol {
                            objectName: "workoutSymbol"
                            visible: cell.modelData.kind === WorkoutCalendarCells.Workout
                            anchors.centerIn: parent
                            width: parent.width * 0.85
                            height: width
                            name: cell.modelData.symbol ?? ""
                            color: (Appearance.isDark ? cell.modelData.colorDark : cell.modelData.color) ?? "transparent"
                        }
                        Rectangle {
                            objectName: "restDot"
                            visible: cell.modelData.kind === WorkoutCalendarCells.Dot
                            anchors.centerIn: parent
                            width: parent.width * 0.3
                            height: width
                            radius: width / 2
                            color: (Appearance.isDark ? cell.modelData.colorDark : cell.modelData.color) ?? "transparent"
                        }
                    }
                }
            }
        }
    }
}
