// The monthly calendar widget: this month as rounded squares, seven to a row, coloured by each day's goal
// progress, today outlined, under the month and the year.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI

Item {
    id: root

    required property string family
    required property var entry

    WidgetSurface {
        anchors.fill: parent
        glowBase: root.entry.theme.inProgress
        glowFade: 0.7

        Column {
            id: calendar
            objectName: "calendarView"
            anchors.fill: parent

            Row {
                id: header
                objectName: "calendarHeader"
                width: parent.width
                StyledText {
                    id: month
                    objectName: "calendarMonth"
                    text: root.entry.monthText
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    design: Typography.Rounded
                }
                Item {
                    width: header.width - month.width - year.width
                    height: 1
                }
                StyledText {
                    id: year
                    objectName: "calendarYear"
                    text: root.entry.yearText
                    textStyle: Typography.Body
                    weight: Font.DemiBold
                    design: Typography.Rounded
                }
            }
            Item {
                width: 1
                height: 8
            }
            Grid {
                id: grid
                objectName: "calendarGrid"
                readonly property int rows: root.entry.rows
                readonly property real cell: Math.max(0, Math.min((calendar.width - 6 * spacing) / 7,
                                                                  (calendar.height - header.height - 8
                                                                   - (rows - 1) * spacing) / rows))
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 7
                spacing: 4

                Repeater {
                    model: root.entry.cells
                    delegate: Item {
                        id: cell
                        required property var modelData
                        objectName: "calendarCell"
                        width: grid.cell
                        height: grid.cell

                        ContinuousRectangle {
                            anchors.fill: parent
                            radius: Math.min(6, parent.width / 3)
                            fillColor: Appearance.isDark ? cell.modelData.fillDark : cell.modelData.fill
                        }
                        ContinuousRectangle {
                            objectName: "todayOutline"
                            anchors.fill: parent
                            radius: Math.min(6, parent.width / 3)
                            strokeColor: "#EB4726"
                            strokeWidth: 1
                            strokeInside: false
                            opacity: cell.modelData.isToday ? 0.5 : 0
                        }
                    }
                }
            }
        }
    }
}
