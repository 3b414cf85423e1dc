// The workout detail screen: the workout's route on a full-screen map under the screen's controls (a navigation
// toolbar from system version 26, a row of round buttons before it), with the stats sheet always up over the map
// and everything else the screen presents above that sheet. It owns its state, the route replay and the map's
// settings; the presenting screen hears `dismiss` and takes it away.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Activity

Item {
    id: root
    objectName: "activityDetailView"

    /// The workout (a `workoutValue`), fixed for the life of the screen.
    required property var workout
    /// False once the presenting screen takes the screen away: the loads, the replay and the sheet stop.
    property bool presented: true
    /// The stores and managers the screen asks; the presenting screen hands them in.
    property ActivityDetailServices services: null
    /// The settings the screen follows (its units, its map's look), from the presenting screen.
    property QtObject settings: null
    /// The coach's chat sheet, from the presenting screen: made with `model` (this screen's) and `workoutColor`.
    property Component chatScreen: null
    property ActivityDetailModel model: ActivityDetailModel {
        services: root.services
        settings: root.settings
        userActivities: UserActivities
    }
    property RouteReplay replay: RouteReplay {}
    readonly property DetailMapSettings mapSettings: mapLook
    readonly property ActivityDetailChrome chrome: chromeState
    /// Whether the screen has appeared: the change handlers of its layout do not run for the first values.
    property bool appeared: false

    /// The screen asks to close (the platform's dismiss).
    signal dismiss()

    function close() {
        root.replay.exitPlayback()
        root.dismiss()
    }
    function playOrPause() {
        if (root.chrome.playStartsReplay())
            root.replay.startPlayback()
        else
            root.replay.togglePlayback()
    }
    function choose(action: int) {
        switch (action) {
        case DetailMenuActions.Share:
            root.model.isPresentingSharePreview = true
            break
        case DetailMenuActions.MapSettings:
            root.model.showMapSettingsSheet = true
            break
        case DetailMenuActions.Delete:
            root.model.showDeleteConfirmation = true
            break
        }
    }
    function refitAfterLayoutChange() {
        if (root.appeared && root.chrome.refitsOnLayoutChange)
            map.refit(true)
    }

    Component.onCompleted: {
        root.model.workout = root.workout
        if (root.presented)
            root.model.start()
        root.appeared = true
    }
    Component.onDestruction: root.model.stop()
    onPresentedChanged: if (!presented)
        root.model.stop()

    DetailMapSettings {
        id: mapLook
        dark: Appearance.isDark
        settings: root.settings
        workout: root.workout
    }
    ActivityDetailChrome {
        id: chromeState
        workout: root.workout
        systemVersion: Platform.systemVersion
        windowWidth: root.Window.width > 0 ? root.Window.width : root.width
        selectedDetent: root.model.selectedDetent
        hasRoute: root.model.hasRoute
        routeCoordinateCount: root.model.routeCoordinates.length
        isPlaybackMode: root.replay.isPlaybackMode
        isPlaying: root.replay.isPlaying
        dark: Appearance.isDark
        onIsRegularWidthChanged: root.refitAfterLayoutChange()
        onSelectedDetentChanged: root.refitAfterLayoutChange()
    }
    ActivityShareInputs {
        id: shareInputs
        services: root.services
        dark: Appearance.isDark
        workoutId: chromeState.workoutId
    }

    Binding { target: root.replay; property: "routeCoordinates"; value: root.model.routeCoordinates }
    Binding { target: root.replay; property: "routeLocations"; value: root.model.routeLocations }
    Binding { target: root.replay; property: "workoutDistance"; value: chromeState.workoutDistance }
    Binding { target: root.replay; property: "followRouteHeading"; value: mapLook.followRouteHeading }
    Binding { target: root.replay; property: "active"; value: root.presented && root.visible }

    Connections {
        target: root.model
        function onRouteLoaded() {
            map.refit(false)
        }
        function onDismissRequested() {
            root.dismiss()
        }
    }
    Connections {
        target: root.replay
        function onEntered() {
            root.model.isStatsSheetPresented = false
        }
        function onExited() {
            map.refit(true)
            root.model.isStatsSheetPresented = true
        }
        function onCameraRequested(camera) {
            map.showCamera(camera)
        }
    }

    // Tab runs round the screen's controls and the stats panel beside them, which is a popup of its own.
    TabBridge {
        id: tabStart
        objectName: "detailTabStart"
        backward: () => statsSheet.lastInPanel()
    }

    ActivityDetailMap {
        id: map
        objectName: "detailMap"
        anchors.fill: parent
        routeCoordinates: root.model.routeCoordinates
        hasRoute: root.model.hasRoute
        isLoadingRoute: root.model.isLoadingRoute
        isPlaybackMode: root.replay.isPlaybackMode
        playbackProgress: root.replay.playbackProgress
        traversedCoordinates: root.replay.traversedCoordinates
        playbackCoordinate: root.replay.playbackCoordinate
        hasPlaybackCoordinate: root.replay.hasPlaybackCoordinate
        routeColor: mapLook.routeColor
        kindColor: mapLook.workoutColor
        imagery: mapLook.imagery
        selectedDetent: root.model.selectedDetent
        isRegularWidth: chromeState.isRegularWidth
        altitudes: root.replay.routeAltitudes
        hasUsableAltitudes: root.replay.hasUsableAltitudes
        settings: root.settings
        routeCanBeRetried: chromeState.routeCanBeRetried
        onRetryRequested: root.model.loadRoute()
        onCameraChangeEnded: camera => root.replay.liveCamera = camera
    }

    ActivityDetailToolbar {
        id: toolbar
        objectName: "detailToolbar"
        visible: chromeState.usesToolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        chrome: chromeState
        onCloseClicked: root.close()
        onExitReplayClicked: root.replay.exitPlayback()
        onPlayClicked: root.playOrPause()
        onMenuChosen: action => root.choose(action)
    }
    ActivityDetailButtonRow {
        objectName: "detailButtonRow"
        visible: !chromeState.usesToolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        chrome: chromeState
        onCloseClicked: root.close()
        onExitReplayClicked: root.replay.exitPlayback()
        onPlayClicked: root.playOrPause()
        onMenuChosen: action => root.choose(action)
    }

    StatsToolbarInsetReader {
        id: insetReader
        measuredInset: toolbar.visible ? toolbar.height : 0
    }

    ActivityDetailStatsSheet {
        id: statsSheet
        objectName: "statsPresentation"
        model: root.model
        workout: root.workout
        isPresented: root.model.isStatsSheetPresented && root.presented
        usesLeadingPlacement: chromeState.usesLeadingPlacement
        selection: root.model.selectedDetent
        toolbarInset: insetReader.inset
        screenStart: tabStart
        screenEnd: tabEnd
        onSelectionEdited: detent => root.model.selectedDetent = detent
        // Escape in the panel closes the screen, as it does elsewhere on it.
        onEscapePressed: root.close()
    }

    ActivityDetailSheets {
        id: sheets
        objectName: "detailSheets"
        anchors.fill: parent
        model: root.model
        replay: root.replay
        chrome: chromeState
        shareInputs: shareInputs
        workout: root.workout
        presented: root.presented
        chatScreen: root.chatScreen
    }

    // While the health store removes the workout the screen says so and takes no other input.
    Item {
        objectName: "deletingOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.model.isDeleting ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Motion.quickDuration } }

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        SoftShadow {
            anchors.fill: deletingCard
            cornerRadius: 20
            color: Qt.rgba(0, 0, 0, 0.2)
            radius: 16
            offsetY: 6
        }
        Rectangle {
            id: deletingCard
            anchors.centerIn: parent
            width: deletingColumn.implicitWidth + 48
            height: deletingColumn.implicitHeight + 40
            radius: 20
            color: Colors.cardBackground

            Column {
                id: deletingColumn
                anchors.centerIn: parent
                spacing: 12

                BusyIndicator {
                    objectName: "deletingSpinner"
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: root.model.isDeleting
                    palette.dark: Colors.label
                    implicitWidth: 32
                    implicitHeight: 32
                }
                StyledText {
                    objectName: "deletingLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    //: Shown over the workout detail screen while the workout is being deleted
                    text: qsTr("Deleting Workout…")
                    textStyle: Typography.Subheadline
                    weight: Font.DemiBold
                    color: Colors.label
                }
            }
        }
    }

    TabBridge {
        id: tabEnd
        objectName: "detailTabEnd"
        forward: () => statsSheet.firstInPanel()
        backward: () => statsSheet.lastInPanel()
    }
}
