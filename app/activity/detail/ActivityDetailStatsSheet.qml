// The workout detail screen's stats sheet: the stats stack in a vertical scroll without indicators, its inputs
// from the screen's state and its effort edits back to it. The sheet makes the content in its own file, so this
// file is not a bound component.
import QtQuick
import Vexlo.Activity

ActivityStatsPresentation {
    id: sheet

    required property ActivityDetailModel model
    /// A `workoutValue`.
    required property var workout

    // qmllint disable unqualified
    content: Flickable {
        id: statsScroll
        objectName: "statsScroll"
        clip: true
        contentWidth: width
        contentHeight: stack.implicitHeight
        boundsBehavior: Flickable.DragAndOvershootBounds

        ActivityStatsStack {
            id: stack
            settings: sheet.model.settings
            objectName: "statsStack"
            width: statsScroll.width
            workout: sheet.workout
            stepCount: sheet.model.stepCount
            splits: sheet.model.splits
            heartRateSamples: sheet.model.heartRateSamples
            heartRateZones: sheet.model.heartRateZones
            recordingDevice: sheet.model.recordingDevice
            effort: sheet.model.effort
            isSavingEffort: sheet.model.isSavingEffort
            effortWriteDenied: sheet.model.effortWriteDenied
            previousWorkouts: sheet.model.previousWorkouts
            previousEffortScores: sheet.model.previousEffortScores
            chatButton: sheet.model.showsChatButton ? chatButtonComponent : null
            onEffortSaveRequested: score => sheet.model.saveEffort(score)
            onEffortClearRequested: sheet.model.clearEffort()
        }
    }

    Component {
        id: chatButtonComponent
        WorkoutChatButton {
            objectName: "chatButton"
            symbolName: sheet.model.chatButtonSymbol
            accessibleName: sheet.model.chatButtonAccessibleName
            onClicked: sheet.model.openWorkoutChat()
        }
    }
    // qmllint enable unqualified
}
