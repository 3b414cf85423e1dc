// The workout share sheet: the workout as a transparent card, over its route map (overlaid or framed) or over
// the user's photo, previewed, adjusted, saved to the photo library or its route handed on as a GPX file. From
// system version 26 a toolbar with the close, GPX and save buttons; before it round buttons over the content.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Photos
import Vexlo.Maps
import Vexlo.Activity

Rectangle {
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
    /// The presenting screen's scheme: ShareOptions.Light or ShareOptions.Dark.
    property int initialAppearance: ShareOptions.Light
    /// The presenting screen's records, where the GPX export reads the route.
    property ActivityDetailServices workoutServices: null

    readonly property bool glass: Platform.hasGlass
    readonly property ActivityShareController controller: shareController

    /// The sheet asks to close (the platform's dismiss).
    signal dismiss()

    color: glass ? Colors.systemBackground : Colors.appBackground

    ActivityShareController {
        id: shareController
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
    Component.onCompleted: {
        shareController.appearance = root.initialAppearance
        shareController.start()
    }
    Component.onDestruction: shareController.stop()

    // System version 26 and later: the toolbar.
    Item {
        id: toolbar
        objectName: "shareToolbar"
        visible: root.glass
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.glass ? 60 : 0

        ActivityShareToolbarButton {
            objectName: "glassCloseButton"
            x: 16
            y: 8
            symbolName: "xmark"
            symbolColor: Colors.label
            //: The close button of a sheet
            label: qsTr("Close")
            onClicked: root.dismiss()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 8
            spacing: 12

            ActivityShareToolbarButton {
                objectName: "glassGpxButton"
                visible: shareController.showsGPXButton
                symbolName: "point.bottomleft.forward.to.point.topright.scurvepath.fill"
                tint: Colors.withOpacity(Colors.blue, 0.94)
                //: Export the workout's route as a GPX file
                label: qsTr("Export GPX")
                onClicked: shareController.exportGPX()
            }
            ActivityShareToolbarButton {
                objectName: "glassSaveButton"
                symbolName: "square.and.arrow.down"
                tint: Colors.withOpacity(Colors.orange, 0.94)
                //: Save the share image to the photo library
                label: qsTr("Save to Photos")
                onClicked: shareController.saveCurrentImageToPhotos()
            }
        }
    }

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom; margins: 24 }
        spacing: 8

        ShareSegmentedPicker {
            objectName: "shareModePicker"
            Layout.fillWidth: true
            Layout.topMargin: root.glass ? 0 : 48
            //: Share mode picker label
            title: qsTr("Share Mode")
            options: shareController.shareModeTitles
            currentIndex: shareController.shareModeIndex
            onActivated: index => shareController.chooseShareMode(index)
        }

        Item {
            objectName: "sharePreview"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Photo mode without a photo: the placeholder.
            Rectangle {
                objectName: "photoPlaceholder"
                visible: shareController.preview === ActivityShareController.Placeholder
                anchors.fill: parent
                anchors.margins: 24
                radius: 16
                color: Colors.secondarySystemBackground

                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "photo"
                        size: 34
                        color: Colors.secondary
                    }
                    // A picked photo that was refused says why where it would have shown.
                    StyledText {
                        objectName: "photoRefusal"
                        width: parent.width
                        visible: text.length > 0
                        text: shareController.picker.refusal
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textStyle: Typography.Footnote
                        color: Colors.secondaryLabel
                    }
                }
            }

            // The picture, fitted, over the checkerboard when it is transparent.
            Item {
                visible: shareController.preview === ActivityShareController.Image
                anchors.fill: parent
                anchors.margins: 24

                TransparencyCheckerboardPattern {
                    objectName: "previewCheckerboard"
                    visible: shareController.shareMode === ShareOptions.Transparent
                    ink: ShareImageStyle.primaryInk(shareController.appearance)
                    x: previewImage.paintedRect.x
                    y: previewImage.paintedRect.y
                    width: previewImage.paintedRect.width
                    height: previewImage.paintedRect.height
                }
                ShareImageView {
                    id: previewImage
                    objectName: "previewImage"
                    /// The share card this preview shows, for the system's intents (entity links from version 27).
                    readonly property string entityIdentifier: Platform.systemVersion >= 27 ? shareController.shareCardID : ""
                    anchors.fill: parent
                    image: shareController.currentImage
                    Accessible.role: Accessible.Graphic
                    Accessible.name: root.workoutName
                }
            }

            BusyIndicator {
                objectName: "previewProgress"
                visible: shareController.preview === ActivityShareController.Progress
                running: visible
                anchors.centerIn: parent
            }
        }

        // The picture's options: every mode but the transparent one.
        ColumnLayout {
            objectName: "pictureOptions"
            visible: shareController.showsAspectRatio
            Layout.fillWidth: true
            spacing: 12

            ActivityShareOptionGroup {
                Layout.fillWidth: true
                pickerName: "aspectRatioPicker"
                //: Aspect ratio picker label
                label: qsTr("Aspect Ratio")
                //: Aspect ratio picker
                pickerTitle: qsTr("Aspect Ratio")
                options: ShareOptions.aspectRatioLabels
                currentIndex: shareController.mapAspectRatio
                onActivated: index => shareController.mapAspectRatio = index
            }
            GlassProminentButton {
                objectName: "photoPickerButton"
                visible: shareController.showsPhotoButton
                Layout.fillWidth: true
                Layout.topMargin: 4
                text: shareController.photoButtonText
                tint: Colors.blue
                fallbackFill: Colors.blue
                fallbackStroke: "transparent"
                onClicked: photoDialog.open()
            }
            ActivityShareOptionGroup {
                objectName: "mapTypeGroup"
                visible: shareController.showsMapType
                Layout.fillWidth: true
                pickerName: "mapTypePicker"
                //: Map type picker label
                label: qsTr("Map Type")
                //: Map type picker
                pickerTitle: qsTr("Map Type")
                options: shareController.mapTypeLabels
                currentIndex: shareController.mapType
                onActivated: index => shareController.mapType = index
            }
            ActivityShareOptionGroup {
                objectName: "poiGroup"
                visible: shareController.showsPointsOfInterest
                Layout.fillWidth: true
                pickerName: "poiPicker"
                //: POI picker label
                label: qsTr("Point of Interest")
                //: POI picker
                pickerTitle: qsTr("Point of Interest")
                options: shareController.poiFilterLabels
                currentIndex: shareController.poiFilter
                onActivated: index => shareController.poiFilter = index
            }
            ActivityShareOptionGroup {
                objectName: "elevationGroup"
                visible: shareController.showsElevationStyle
                Layout.fillWidth: true
                pickerName: "elevationPicker"
                //: Elevation style picker label
                label: qsTr("Elevation Style")
                //: Elevation style picker
                pickerTitle: qsTr("Elevation Style")
                options: shareController.elevationStyleLabels
                currentIndex: shareController.elevationStyle
                onActivated: index => shareController.elevationStyle = index
            }
        }

        ActivityShareOptionGroup {
            objectName: "appearanceGroup"
            visible: shareController.showsAppearance
            Layout.fillWidth: true
            Layout.topMargin: shareController.showsAspectRatio ? 4 : 0
            pickerName: "appearancePicker"
            //: Appearance picker label
            label: qsTr("Appearance")
            //: Appearance picker
            pickerTitle: qsTr("Appearance")
            options: ShareOptions.appearanceLabels
            currentIndex: shareController.appearance
            onActivated: index => shareController.appearance = index
        }
    }

    // Before version 26: the round buttons over the top of the sheet.
    Item {
        objectName: "floatingButtons"
        visible: !root.glass
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40 + 32

        ActivityShareLegacyButton {
            objectName: "drawnCloseButton"
            discX: 16
            symbolName: "xmark"
            //: The close button of a sheet
            label: qsTr("Close")
            onClicked: root.dismiss()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            spacing: 12

            ActivityShareLegacyButton {
                objectName: "drawnGpxButton"
                visible: shareController.showsGPXButton
                width: 40
                symbolName: "point.bottomleft.forward.to.point.topright.scurvepath.fill"
                //: Export the workout's route as a GPX file
                label: qsTr("Export GPX")
                onClicked: shareController.exportGPX()
            }
            ActivityShareLegacyButton {
                objectName: "drawnSaveButton"
                width: 40
                symbolName: "square.and.arrow.up"
                //: Save the share image to the photo library
                label: qsTr("Save to Photos")
                onClicked: shareController.saveCurrentImageToPhotos()
            }
        }
    }

    MessageAlert {
        objectName: "shareAlert"
        anchors.fill: parent
        visible: shareController.alertShown
        title: shareController.alertTitle
        message: shareController.alertMessage
        onClosed: shareController.dismissAlert()
    }

    // The platform's share sheet for the GPX file: on the desktop, saved where the person chooses. The exported file
    // goes once the share is over, saved or not.
    ShareSheet {
        id: fileShare
        objectName: "gpxShareSheet"
        parent: root
        onFinished: shareController.finishGPXShare()
    }

    // The platform's photo picker: images only; the controller's picker decodes the chosen file. Made on the first
    // tap only: a dialog starts listing its folder (a thread of its own) as soon as it exists. Loaded by address, as
    // Qt 6.4 cannot make a bound inline component through a Loader.
    Loader {
        id: photoDialog
        objectName: "photoDialogLoader"
        active: false
        function open() {
            if (active) {
                if (status === Loader.Ready)
                    (item as PhotoPickerDialog).open();
                return;
            }
            setSource("qrc:/qt/qml/Vexlo/Photos/PhotoPickerDialog.qml", {
                picker: shareController.picker,
                //: Title of the dialog that picks the photo behind the workout's stats
                title: qsTr("Select Photo")
            });
            active = true;
        }
        onLoaded: (item as PhotoPickerDialog).open()
    }
}
