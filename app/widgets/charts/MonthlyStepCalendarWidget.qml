// The monthly calendar widget: this month's calendar with its header, on the widget background gradient.
import QtQuick

Item {
    id: root

    required property string family
    required property var entry

    WidgetSurface {
        anchors.fill: parent
        glowBase: root.entry.theme.inProgress
        glowFade: 0.7

        CalendarView {
            objectName: "calendarView"
            anchors.fill: parent
            calendar: root.entry
            showHeader: true
            cellSpacing: 4
        }
    }
}
