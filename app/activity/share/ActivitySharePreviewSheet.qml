// The workout share sheet: the workout as a transparent card, over its route map (overlaid or framed) or over
// the user's photo, previewed, adjusted, saved to the photo library or its route handed on as a GPX file. From
// system version 26 a toolbar with the close, GPX and save buttons; before it round buttons over the content.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Maps
import Vexlo.Activity

SharePreviewSheet {
    id: root

    /// The workout (a `workoutValue`) and its share card's texts, already formatted.
    property var workout
    property string workoutName
    property string workoutDate
    property string distanceValue
    property string distanceUnit
    property string paceOrElevationValue
    property string paceOrElevationLabel
    property string paceOrElevationUnit
    property string durationValue
    /// `coordinate` values in route order; may be empty.
    property var routeCoordinates: []
    property color routeColor: Colors.orange
    property string workoutIcon
    /// The presenting screen's records, where the GPX export reads the route.
    property ActivityDetailServices workoutServices: null

    controller: controllerItem
    shareModeOptions: controllerItem.shareModeTitles
    shareModeIndex: controllerItem.shareModeIndex
    onShareModePicked: index => controllerItem.chooseShareMode(index)
    shareCardIdentifier: controllerItem.shareCardID
    previewName: root.workoutName
    placeholderColor: Colors.secondarySystemBackground
    //: Title of the dialog that picks the photo behind the workout's stats
    photoDialogTitle: qsTr("Select Photo")

    ActivityShareController {
        id: controllerItem
        objectName: "shareController"
        userActivities: UserActivities
        services: ShareServices
        tileSource: MapTileSource
        workoutServices: root.workoutServices
        workout: root.workout
        workoutName: root.workoutName
        workoutDate: root.workoutDate
        distanceValue: root.distanceValue
        distanceUnit: root.distanceUnit
        paceOrElevationValue: root.paceOrElevationValue
        paceOrElevationLabel: root.paceOrElevationLabel
        paceOrElevationUnit: root.paceOrElevationUnit
        durationValue: root.durationValue
        routeCoordinates: root.routeCoordinates
        routeColor: root.routeColor
        workoutIcon: root.workoutIcon
        darkScheme: Appearance.isDark
        onShareFileRequested: file => {
            fileShare.item = file;
            fileShare.share();
        }
    }

    toolbarButtons: [
        ShareToolbarButton {
            objectName: "glassCloseButton"
            x: 16
            y: 8
            symbolName: "xmark"
            symbolColor: Colors.label
            //: The close button of a sheet
            label: qsTr("Close")
            onClicked: root.dismiss()
        },
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 8
            spacing: 12

            ShareToolbarButton {
                objectName: "glassGpxButton"
                visible: controllerItem.showsGPXButton
                symbolName: "point.bottomleft.forward.to.point.topright.scurvepath.fill"
                tint: Colors.withOpacity(Colors.blue, 0.94)
                //: Export the workout's route as a GPX file
                label: qsTr("Export GPX")
                onClicked: controllerItem.exportGPX()
            }
            ShareToolbarButton {
                objectName: "glassSaveButton"
                symbolName: "square.and.arrow.down"
                tint: Colors.withOpacity(Colors.orange, 0.94)
                //: Save the share image to the photo library
                label: qsTr("Save to Photos")
                onClicked: controllerItem.saveCurrentImageToPhotos()
            }
        }
    ]

    options: [
        // The picture's options: every mode but the transparent one.
        ColumnLayout {
            objectName: "pictureOptions"
            visible: controllerItem.showsAspectRatio
            Layout.fillWidth: true
            spacing: 12

            ShareOptionGroup {
                Layout.fillWidth: true
                pickerName: "aspectRatioPicker"
                //: Aspect ratio picker label
                label: qsTr("Aspect Ratio")
                //: Aspect ratio picker
                pickerTitle: qsTr("Aspect Ratio")
                options: ShareOptions.aspectRatioLabels
                currentIndex: controllerItem.mapAspectRatio
                onActivated: index => controllerItem.mapAspectRatio = index
            }
            GlassProminentButton {
                objectName: "photoPickerButton"
                visible: controllerItem.showsPhotoButton
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: controllerItem.photoButtonText
                tint: Colors.blue
                fallbackFill: Colors.blue
                fallbackStroke: "transparent"
                onClicked: root.choosePhoto()
            }
            ShareOptionGroup {
                objectName: "mapTypeGroup"
                visible: controllerItem.showsMapType
                Layout.fillWidth: true
                pickerName: "mapTypePicker"
                //: Map type picker label
                label: qsTr("Map Type")
                //: Map type picker
                pickerTitle: qsTr("Map Type")
                options: controllerItem.mapTypeLabels
                currentIndex: controllerItem.mapType
                onActivated: index => controllerItem.mapType = index
            }
            ShareOptionGroup {
                objectName: "poiGroup"
                visible: controllerItem.showsPointsOfInterest
                Layout.fillWidth: true
                pickerName: "poiPicker"
                //: POI picker label
                label: qsTr("Point of Interest")
                //: POI picker
                pickerTitle: qsTr("Point of Interest")
                options: controllerItem.poiFilterLabels
                currentIndex: controllerItem.poiFilter
                onActivated: index => controllerItem.poiFilter = index
            }
            ShareOptionGroup {
                objectName: "elevationGroup"
                visible: controllerItem.showsElevationStyle
                Layout.fillWidth: true
                pickerName: "elevationPicker"
                //: Elevation style picker label
                label: qsTr("Elevation Style")
                //: Elevation style picker
                pickerTitle: qsTr("Elevation Style")
                options: controllerItem.elevationStyleLabels
                currentIndex: controllerItem.elevationStyle
                onActivated: index => controllerItem.elevationStyle = index
            }
        },
        ShareOptionGroup {
            objectName: "appearanceGroup"
            visible: controllerItem.showsAppearance
            Layout.fillWidth: true
            Layout.topMargin: controllerItem.showsAspectRatio ? 4 : 0
            pickerName: "appearancePicker"
            //: Appearance picker label
            label: qsTr("Appearance")
            //: Appearance picker
            pickerTitle: qsTr("Appearance")
            options: ShareOptions.appearanceLabels
            currentIndex: controllerItem.appearance
            onActivated: index => controllerItem.appearance = index
        }
    ]

    floatingButtons: [
        ShareLegacyButton {
            objectName: "drawnCloseButton"
            discX: 16
            symbolName: "xmark"
            //: The close button of a sheet
            label: qsTr("Close")
            onClicked: root.dismiss()
        },
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 12

            ShareLegacyButton {
                objectName: "drawnGpxButton"
                visible: controllerItem.showsGPXButton
                width: 40
                symbolName: "point.bottomleft.forward.to.point.topright.scurvepath.fill"
                //: Export the workout's route as a GPX file
                label: qsTr("Export GPX")
                onClicked: controllerItem.exportGPX()
            }
            ShareLegacyButton {
                objectName: "drawnSaveButton"
                width: 40
                symbolName: "square.and.arrow.up"
                //: Save the share image to the photo library
                label: qsTr("Save to Photos")
                onClicked: controllerItem.saveCurrentImageToPhotos()
            }
        }
    ]

    // The platform's share sheet for the GPX file: on the desktop, saved where the person chooses. The exported file
    // goes once the share is over, saved or not.
    ShareSheet {
        id: fileShare
        objectName: "gpxShareSheet"
        parent: root
        onFinished: controllerItem.finishGPXShare()
    }
}
