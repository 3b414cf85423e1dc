// The hourly step chart widget: today's date, distance and steps over today's steps hour by hour.
import QtQuick
import Vexlo.Presentation

Item {
    id: root

    required property string family
    required property var entry

    WidgetSurface {
        anchors.fill: parent
        glow: WidgetSurface.Radial
        glowBase: root.entry.theme.completed
        glowCenter: Qt.point(0.5, 1)
        glowRadius: 200

        Column {
            id: column
            anchors.fill: parent
            spacing: 4

            StepChartHeader {
                id: header
                width: parent.width
                entry: root.entry
            }
            HourlyStepsChartView {
                objectName: "hourlyChart"
                width: parent.width
                height: column.height - header.height - column.spacing
                hourlySteps: root.entry.hourlySteps
                totalSteps: root.entry.totalSteps
                date: root.entry.date
                color: root.entry.theme.inProgress
            }
        }
    }
}
