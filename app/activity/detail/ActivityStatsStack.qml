// The stats sheet's content, top to bottom: the header, the stat grid, the heart-rate section, the splits table,
// the effort rating, the comparison with earlier workouts and the device that recorded the workout. A section
// with nothing to show takes no room and leaves no gap.
pragma ComponentBehavior: Bound
import QtQuick
import Vexlo.UI
import Vexlo.Activity

Column {
    id: root

    /// The settings whose changes redraw it; none in a view that needs no redraw.
    property QtObject settings: null

    /// A `workoutValue`.
    property var workout
    property var stepCount
    property var splits: []
    /// A list of heartRateSampleValue; var because Qt 6.4 has no list property of a value type.
    property var heartRateSamples: []
    property var heartRateZones
    property recordingDeviceValue recordingDevice
    property var effort
    property bool isSavingEffort: false
    property bool effortWriteDenied: false
    property var previousWorkouts: []
    property var previousEffortScores: ({})
    /// The coach chat button at the header's end; none while no language model is available.
    property Component chatButton: null

    /// Seconds in each heart-rate zone from the readings, a list of zoneTimeValue by zone number; var because
    /// Qt 6.4 has no list property of a value type.
    readonly property var timeInZones: heartRate.timeInZones
    readonly property WorkoutStatsPresenter statsPresenter: stats
    readonly property HeartRateSectionPresenter heartRatePresenter: heartRate

    signal effortSaveRequested(int score)
    signal effortClearRequested

    readonly property real contentWidth: width - leftPadding - rightPadding

    spacing: 24
    padding: 24
    // The platform's default inset once more below the last section, clear of the sheet's bottom edge.
    bottomPadding: 24 + 16

    WorkoutStatsPresenter {
        id: stats
        dark: Appearance.isDark
        settings: root.settings
        workout: root.workout
        stepCount: root.stepCount
        splits: root.splits
        heartRateSamples: root.heartRateSamples
        heartRateZones: root.heartRateZones
        recordingDevice: root.recordingDevice
    }
    HeartRateSectionPresenter {
        id: heartRate
        dark: Appearance.isDark
        workout: root.workout
        heartRateSamples: root.heartRateSamples
        heartRateZones: root.heartRateZones
    }

    WorkoutStatsHeader {
        objectName: "statsHeader"
        width: root.contentWidth
        visible: stats.hasWorkout
        presenter: stats
        chatButton: root.chatButton
    }

    WorkoutStatsGrid {
        objectName: "statsGrid"
        width: root.contentWidth
        visible: stats.hasWorkout
        cards: stats.cards
    }

    HeartRateSection {
        objectName: "heartRateSection"
        width: root.contentWidth
        presenter: heartRate
    }

    SplitsView {
        objectName: "splitsSection"
        width: root.contentWidth
        visible: stats.splitsTable.shown
        title: stats.splitsTable.title
        color: stats.kindColor
        paceHeader: stats.splitsTable.paceHeader
        showHR: stats.splitsTable.showHR
        rows: stats.splitsTable.rows
        kmWidth: stats.splitsTable.kmWidth
        paceWidth: stats.splitsTable.paceWidth
        timeWidth: stats.splitsTable.timeWidth
        hrWidth: stats.splitsTable.hrWidth
    }

    EffortSection {
        objectName: "effortSection"
        width: root.contentWidth
        visible: root.effort !== undefined
        effort: root.effort
        isSavingEffort: root.isSavingEffort
        effortWriteDenied: root.effortWriteDenied
        onSaveRequested: score => root.effortSaveRequested(score)
        onClearRequested: root.effortClearRequested()
    }

    WorkoutComparisonSection {
        settings: root.settings
        objectName: "comparisonSection"
        width: root.contentWidth
        workout: root.workout
        previousWorkouts: root.previousWorkouts
        previousEffortScores: root.previousEffortScores
        effort: root.effort
    }

    RecordedByFooter {
        objectName: "recordedByFooter"
        width: root.contentWidth
        visible: stats.hasRecordingDevice
        text: stats.recordedByText
        symbolName: stats.deviceSymbol
    }
}
