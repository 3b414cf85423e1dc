// The workout beside the average of its recent workouts of the same kind; this workout's current effort stands in
// for its stored one, so rating it changes the effort row at once. No height while there is nothing to compare.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Item {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    property var workout
    property var previousWorkouts: []
    property var previousEffortScores: ({})
    property var effort

    readonly property bool hasRows: presenter.hasRows

    visible: presenter.hasRows
    implicitHeight: presenter.hasRows ? view.implicitHeight : 0
    implicitWidth: view.implicitWidth

    WorkoutComparisonPresenter {
        id: presenter
        dark: Appearance.isDark
        settings: root.settings
        workout: root.workout
        previousWorkouts: root.previousWorkouts
        previousEffortScores: root.previousEffortScores
        effort: root.effort
    }

    WorkoutComparisonView {
        id: view
        objectName: "comparisonView"
        width: root.width
        visible: presenter.hasRows
        title: presenter.title
        subtitle: presenter.subtitle
        color: presenter.kindColor
        rows: presenter.rows
        barMaxHeight: 28
        barWidth: 6
    }
}
