// A month's totals: how many workouts on how many days, the time, the energy and the distance, on one line or,
// in the split layout, on two.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    property WorkoutListModel workouts: null
    /// The counts on a line of their own above the rest.
    property bool isStacked: false

    spacing: 2

    MonthSummaryPresenter {
        id: summary
        dark: Appearance.isDark
        settings: root.settings
        workouts: root.workouts
        isStacked: root.isStacked
    }

    Repeater {
        model: summary.lines

        StyledText {
            required property string modelData
            required property int index
            objectName: "monthSummaryLine" + index
            width: root.width
            text: modelData
            textStyle: Typography.Caption
            color: Colors.secondaryLabel
            wrapMode: Text.Wrap
        }
    }
}
