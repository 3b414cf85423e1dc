// The home share preview: the step summary as a transparent image or over the user's photo, previewed, adjusted
// and saved to the photo library. From system version 26 a toolbar with the close and the save button; before it
// two floating round buttons over the content.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Photos
import Vexlo.Home

Rectangle {
    id: root

    /// HomeShareController.Daily, Weekly or Monthly, with the period's dates (`periodEnd` for a week).
    property int periodKind: HomeShareController.Daily
    property date periodDate
    property date periodEnd
    /// 0 total, 1 average.
    property int countMode: 0
    property real stepCount: 0
    property real distanceKm: 0
    property real calories: 0
    /// An integer, or undefined without a flights figure.
    property var flightsClimbed
    /// 0 metric, 1 imperial.
    property int unitSystem: 0
    /// The presenting screen's scheme: ShareOptions.Light or ShareOptions.Dark.
    property int initialAppearance: ShareOptions.Light

    readonly property bool glass: Platform.hasGlass
    /// The tall form sizing the presenter gives the sheet: 540 wide on regular windows, 0 (its own size) else.
    readonly property real tallFormWidth: AdaptiveSheetPresenter.tallFormSheetWidth(Platform.systemVersion, Window.width)
    readonly property HomeShareController controller: shareController

    /// The sheet asks to close (the platform's dismiss).
    signal dismiss()

    color: glass ? Colors.systemBackground : Colors.appBackground

    HomeShareController {
        id: shareController
        objectName: "shareController"
        userActivities: UserActivities
        services: ShareServices
        periodKind: root.periodKind
        periodDate: root.periodDate
        periodEnd: root.periodEnd
        countMode: root.countMode
        stepCount: root.stepCount
        distanceKm: root.distanceKm
        calories: root.calories
        flightsClimbed: root.flightsClimbed
        unitSystem: root.unitSystem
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

        Item {
            objectName: "glassCloseButton"
            x: 16
            y: 8
            width: 44
            height: 44
            Accessible.role: Accessible.Button
            //: The close button of a sheet
            Accessible.name: qsTr("Close")
            Accessible.onPressAction: root.dismiss()

            GlassSurface {
                anchors.fill: parent
                interactive: true
                pressed: closeTap.pressed
                cornerRadius: width / 2
            }
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                size: 17
                weight: Font.DemiBold
                color: Colors.label
            }
            TapHandler {
                id: closeTap
                onTapped: root.dismiss()
            }
        }
        Item {
            objectName: "glassSaveButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 8
            width: 44
            height: 44
            Accessible.role: Accessible.Button
            //: Save the share image to the photo library
            Accessible.name: qsTr("Save to Photos")
            Accessible.onPressAction: shareController.saveToPhotos()

            GlassSurface {
                anchors.fill: parent
                interactive: true
                pressed: saveTap.pressed
                cornerRadius: width / 2
                tint: Colors.withOpacity(Colors.orange, 0.94)
            }
            Symbol {
                anchors.centerIn: parent
                name: "square.and.arrow.down"
                size: 17
                weight: Font.DemiBold
                color: "white"
            }
            TapHandler {
                id: saveTap
                onTapped: shareController.saveToPhotos()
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
            //: Share mode: transparent background
            options: [qsTr("Transparent"),
                //: Share mode: photo background
                qsTr("Photo")]
            currentIndex: shareController.shareMode === ShareOptions.Photo ? 1 : 0
            onActivated: index => shareController.shareMode = index === 1 ? ShareOptions.Photo : ShareOptions.Transparent
        }

        Item {
            id: preview
            objectName: "sharePreview"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // No photo yet: the placeholder.
            Rectangle {
                objectName: "photoPlaceholder"
                visible: shareController.preview === HomeShareController.Placeholder
                anchors.fill: parent
                anchors.margins: 24
                radius: 16
                color: Colors.withOpacity(Colors.secondary, 0.18)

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

            // The image, fitted, over the checkerboard when it is transparent.
            Item {
                id: imageFrame
                visible: shareController.preview === HomeShareController.Image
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
                    readonly property string entityIdentifier: Platform.systemVersion >= 27 ? shareController.shareCardIdentifier : ""
                    anchors.fill: parent
                    image: shareController.currentImage
                    Accessible.role: Accessible.Graphic
                    Accessible.name: shareController.stepCountTitle
                }
            }

            BusyIndicator {
                objectName: "previewProgress"
                visible: shareController.preview === HomeShareController.Progress
                running: visible
                anchors.centerIn: parent
            }
        }

        // Photo mode: the ratio and the photo picker.
        ColumnLayout {
            objectName: "photoSection"
            visible: shareController.shareMode === ShareOptions.Photo
            Layout.fillWidth: true
            spacing: 8

            StyledText {
                //: Aspect ratio picker label
                text: qsTr("Aspect Ratio")
                textStyle: Typography.Subheadline
                color: Colors.secondary
            }
            ShareSegmentedPicker {
                objectName: "aspectRatioPicker"
                Layout.fillWidth: true
                //: Aspect ratio picker
                title: qsTr("Aspect Ratio")
                options: ShareOptions.aspectRatioLabels
                currentIndex: shareController.mapAspectRatio
                onActivated: index => shareController.mapAspectRatio = index
            }
            GlassProminentButton {
                objectName: "photoPickerButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: shareController.photoButtonText
                tint: Colors.blue
                fallbackFill: Colors.blue
                fallbackStroke: "transparent"
                onClicked: photoDialog.open()
            }
        }

        // Transparent mode: the ink.
        ColumnLayout {
            objectName: "appearanceSection"
            visible: shareController.shareMode === ShareOptions.Transparent
            Layout.fillWidth: true
            spacing: 8

            StyledText {
                //: Appearance picker label
                text: qsTr("Appearance")
                textStyle: Typography.Subheadline
                color: Colors.secondary
            }
            ShareSegmentedPicker {
                objectName: "appearancePicker"
                Layout.fillWidth: true
                //: Appearance picker
                title: qsTr("Appearance")
                options: ShareOptions.appearanceLabels
                currentIndex: shareController.appearance
                onActivated: index => shareController.appearance = index
            }
        }
    }

    // Before version 26: the floating round buttons.
    Item {
        objectName: "floatingButtons"
        visible: !root.glass
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40 + 32

        // Padded tap areas whose rings hug the discs.
        PlainButton {
            objectName: "drawnCloseButton"
            x: 0
            width: 40 + 32
            height: 40 + 32
            focusFrame: closeDisc
            focusCornerRadius: 20
            //: The close button of a sheet
            Accessible.name: qsTr("Close")
            onTriggered: root.dismiss()

            CloseButtonLabel {
                id: closeDisc
                x: 32
                y: 16
                symbolName: "xmark"
            }
        }
        PlainButton {
            objectName: "drawnSaveButton"
            anchors.right: parent.right
            width: 40 + 32
            height: 40 + 32
            focusFrame: saveDisc
            focusCornerRadius: 20
            //: Save the share image to the photo library
            Accessible.name: qsTr("Save to Photos")
            onTriggered: shareController.saveToPhotos()

            CloseButtonLabel {
                id: saveDisc
                x: 0
                y: 16
                symbolName: "square.and.arrow.up"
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
                //: Title of the dialog that picks the photo behind the step summary
                title: qsTr("Select Photo")
            });
            active = true;
        }
        onLoaded: (item as PhotoPickerDialog).open()
    }
}
