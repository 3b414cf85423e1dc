// What the workout detail screen presents over its stats sheet: the map settings sheet, the share sheet, the
// coach chat, the delete confirmation and the two alerts. The sheet and the alerts present themselves over the
// whole window; the share sheet and the chat lie in layers of the window, each up only while it is. All of them
// are presented after the always-open stats sheet, so they stand above it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: layer

    required property ActivityDetailModel model
    required property RouteReplay replay
    required property ActivityDetailChrome chrome
    required property ActivityShareInputs shareInputs
    required property var workout
    /// False while the screen is taken away.
    property bool presented: true
    /// The coach's chat sheet, made as the chat opens.
    property Component chatScreen: null

    readonly property bool sharing: model.isPresentingSharePreview

    onSharingChanged: sharing ? openShareSheet() : shareSheet.setSource(null, ({}))

    /// From system version 26; made as it opens, so each opening shows the chat as it is then.
    readonly property bool chatting: model.showWorkoutChat && Platform.systemVersion >= 26
    onChattingChanged: chatting ? openChatSheet() : chatSheet.clear()

    function openChatSheet() {
        chatSheet.setSource(layer.chatScreen, {
            model: layer.model,
            workoutColor: layer.chrome.kindColor
        })
    }

    /// The share sheet starts in the screen's appearance and with the share card's texts as they are now.
    function openShareSheet() {
        shareSheet.setSource(shareSheetComponent, {
            workout: layer.workout,
            workoutName: layer.shareInputs.workoutName,
            workoutDate: layer.shareInputs.workoutDate,
            distanceValue: layer.shareInputs.distanceValue,
            distanceUnit: layer.shareInputs.distanceUnit,
            paceOrElevationValue: layer.shareInputs.paceOrElevationValue,
            paceOrElevationLabel: layer.shareInputs.paceOrElevationLabel,
            paceOrElevationUnit: layer.shareInputs.paceOrElevationUnit,
            durationValue: layer.shareInputs.durationValue,
            routeCoordinates: layer.model.routeCoordinates,
            routeColor: layer.chrome.kindColor,
            workoutIcon: layer.shareInputs.workoutIcon,
            initialAppearance: Appearance.isDark ? ShareOptions.Dark : ShareOptions.Light,
            workoutServices: layer.shareInputs.services
        })
    }

    MapSettingsSheet {
        appSettings: layer.model.settings
        objectName: "mapSettingsSheet"
        anchors.fill: parent
        open: layer.model.showMapSettingsSheet
        workout: layer.workout
        hasRoute: layer.model.hasRoute
        routeCoordinateCount: layer.model.routeCoordinates.length
        defaultPlaybackDuration: layer.replay.defaultPlaybackDuration
        playbackDurationOverride: layer.replay.playbackDurationOverride
        onPlaybackDurationEdited: seconds => layer.replay.playbackDurationOverride = seconds
        onCloseRequested: layer.model.showMapSettingsSheet = false
    }

    // Escape closes the sheet as its close button does.
    PresentationLayer {
        id: shareLayer
        objectName: "shareLayer"
        active: layer.sharing && layer.presented
        dismissible: true
        onDismissRequested: layer.model.isPresentingSharePreview = false

        Component {
            id: shareSheetComponent
            ActivitySharePreviewSheet {}
        }

        // The sheet rises from the bottom edge, as sheets do.
        ScreenLoader {
            id: shareSheet
            objectName: "workoutShareSheet"
            width: parent.width
            height: parent.height
            onLoaded: rise.start()

            NumberAnimation {
                id: rise
                target: shareSheet
                property: "y"
                from: shareSheet.height
                to: 0
                duration: 300
                easing.type: Easing.OutCubic
            }
        }
        Connections {
            target: shareSheet.item as ActivitySharePreviewSheet
            function onDismiss() {
                layer.model.isPresentingSharePreview = false
            }
        }
    }

    Popup {
        id: chatLayer
        objectName: "chatLayer"
        parent: Overlay.overlay
        // The tall form sheet: 540 wide on regular windows, the whole window on compact ones.
        readonly property real windowWidth: parent ? parent.width : 0
        readonly property real formWidth: AdaptiveSheetPresenter.tallFormSheetWidth(Platform.systemVersion, windowWidth)
        x: (windowWidth - width) / 2
        y: 0
        // No raised z: the chat screen's own alerts open later and so stand above it.
        width: formWidth > 0 ? formWidth : windowWidth
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        background: null
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
        visible: layer.chatting && layer.presented
        onClosed: if (layer.model.showWorkoutChat)
            layer.model.showWorkoutChat = false

        ScreenLoader {
            id: chatSheet
            objectName: "workoutChatSheet"
            width: parent.width
            height: parent.height
            onLoaded: chatRise.start()

            NumberAnimation {
                id: chatRise
                target: chatSheet
                property: "y"
                from: chatSheet.height
                to: 0
                duration: 320
                easing.type: Easing.OutCubic
            }
        }
    }

    WorkoutDeleteConfirmation {
        objectName: "deleteConfirmation"
        anchors.fill: parent
        open: layer.model.showDeleteConfirmation
        onConfirmed: {
            layer.model.showDeleteConfirmation = false
            // Replay ends before the deletion starts; the screen leaves only once the workout is gone.
            layer.replay.exitPlayback()
            layer.model.confirmDeleteWorkout()
        }
        onCancelled: layer.model.showDeleteConfirmation = false
    }
    EffortErrorAlert {
        objectName: "effortErrorAlert"
        anchors.fill: parent
        error: layer.model.effortError
        onOpenHealthRequested: layer.model.openHealthAccess()
        onClosed: layer.model.clearEffortError()
    }
    DeletionFailureAlert {
        objectName: "deletionFailureAlert"
        anchors.fill: parent
        text: layer.model.deletionFailureText
        onClosed: layer.model.clearDeletionFailure()
    }
}
