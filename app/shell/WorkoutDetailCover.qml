// The detail screen of the workout the navigation state names, over whatever tab is shown; its share button
// opens the workout's share sheet over it.
import QtQuick
import Vexlo.UI
import Vexlo.Managers
import Vexlo.Presentation
import Vexlo.Activity

FullScreenCover {
    id: cover

    property string title
    signal closed

    onOpenChanged: if (!open) shareSheet.source = ""

    /// Opens the workout's share sheet with its inputs, which are complete once the route has answered.
    function openShareSheet() {
        shareSheet.setSource("qrc:/qt/qml/Vexlo/Activity/ActivitySharePreviewSheet.qml", {
            workout: shareInputs.workout,
            workoutName: shareInputs.workoutName,
            workoutDate: shareInputs.workoutDate,
            distanceValue: shareInputs.distanceValue,
            distanceUnit: shareInputs.distanceUnit,
            paceOrElevationValue: shareInputs.paceOrElevationValue,
            paceOrElevationLabel: shareInputs.paceOrElevationLabel,
            paceOrElevationUnit: shareInputs.paceOrElevationUnit,
            durationValue: shareInputs.durationValue,
            routeCoordinates: shareInputs.routeCoordinates,
            routeColor: shareInputs.routeColor,
            workoutIcon: shareInputs.workoutIcon,
            initialAppearance: Appearance.isDark ? ShareOptions.Dark : ShareOptions.Light
        })
    }

    PlaceholderScreen {
        anchors.fill: parent
        title: cover.title
    }

    // The workout's share card texts and route, loaded by its identifier.
    ActivityShareInputs {
        id: shareInputs
        workoutId: NavigationManager.workoutToShowId
    }

    Rectangle {
        objectName: "workoutDetailShare"
        x: parent.width - width - 16 - 36 - 12
        y: 54
        width: 36
        height: 36
        radius: 18
        enabled: shareInputs.loaded && shareInputs.routeResolved
        opacity: enabled ? 1 : 0.4
        color: Colors.withOpacity(Colors.label, shareTap.pressed ? 0.16 : 0.08)
        Accessible.role: Accessible.Button
        //: Share button
        Accessible.name: qsTr("Share")
        Accessible.onPressAction: cover.openShareSheet()

        Symbol {
            anchors.centerIn: parent
            name: "square.and.arrow.up"
            size: 15
            weight: Font.DemiBold
            color: Colors.secondaryLabel
        }
        TapHandler {
            id: shareTap
            onTapped: cover.openShareSheet()
        }
    }

    CloseButton {
        objectName: "workoutDetailClose"
        x: parent.width - width - 16
        y: 54
        onClicked: cover.closed()
    }

    // The sheet rises from the bottom edge, as sheets do.
    Loader {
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
            shareSheet.source = ""
        }
    }
}
