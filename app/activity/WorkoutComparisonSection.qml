// SKELETON: the comparison with earlier workouts of the same kind; no height while there is nothing to compare.
import QtQuick

Item {
    property var workout
    property var previousWorkouts: []
    property var previousEffortScores: ({})
    property var effort
}
