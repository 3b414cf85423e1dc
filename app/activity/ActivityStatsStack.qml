// SKELETON: the stats sheet's content (header, stat grid, heart rate, splits, effort, comparison, recorded by).
import QtQuick

Column {
    /// A `workoutValue`.
    property var workout
    property var stepCount
    property var splits: []
    property var heartRateSamples: []
    property var heartRateZones
    property var recordingDevice
    property var effort
    property bool isSavingEffort: false
    property bool effortWriteDenied: false
    property var previousWorkouts: []
    property var previousEffortScores: ({})
    /// The coach chat button at the header's end; none while no language model is available.
    property Component chatButton: null

    signal effortSaveRequested(int score)
    signal effortClearRequested
}
