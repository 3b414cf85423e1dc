// The home share preview: the step summary as a transparent image or over the user's photo, previewed, adjusted
// and saved to the photo library. From system version 26 a toolbar with the close and the save button; before it
// two floating round buttons over the content.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

SharePreviewSheet {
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

    /// The tall form sizing the presenter gives the sheet: 540 wide on regular windows, 0 (its own size) else.
    readonly property real tallFormWidth: AdaptiveSheetPresenter.tallFormSheetWidth(Platform.systemVersion, Window.width)

    controller: controllerItem
    //: Share mode: transparent background
    shareModeOptions: [qsTr("Transparent"),
        //: Share mode: photo background
        qsTr("Photo")]
    shareModeIndex: controllerItem.shareMode === ShareOptions.Photo ? 1 : 0
    onShareModePicked: index => controllerItem.shareMode = index === 1 ? ShareOptions.Photo : ShareOptions.Transparent
    shareCardIdentifier: controllerItem.shareCardIdentifier
    previewName: controllerItem.stepCountTitle
    placeholderColor: Colors.withOpacity(Colors.secondary, 0.18)
    //: Title of the dialog that picks the photo behind the step summary
    photoDialogTitle: qsTr("Select Photo")

    HomeShareController {
        id: controllerItem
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
        ShareToolbarButton {
            objectName: "glassSaveButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 8
            symbolName: "square.and.arrow.down"
            tint: Colors.withOpacity(Colors.orange, 0.94)
            //: Save the share image to the photo library
            label: qsTr("Save to Photos")
            onClicked: controllerItem.saveToPhotos()
        }
    ]

    options: [
        // Photo mode: the ratio and the photo picker.
        ColumnLayout {
            objectName: "photoSection"
            visible: controllerItem.shareMode === ShareOptions.Photo
            Layout.fillWidth: true
            spacing: 8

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
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: controllerItem.photoButtonText
                tint: Colors.blue
                fallbackFill: Colors.blue
                fallbackStroke: "transparent"
                onClicked: root.choosePhoto()
            }
        },
        // Transparent mode: the ink.
        ShareOptionGroup {
            objectName: "appearanceSection"
            visible: controllerItem.shareMode === ShareOptions.Transparent
            Layout.fillWidth: true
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

    // Padded tap areas whose rings hug the discs.
    floatingButtons: [
        ShareLegacyButton {
            objectName: "drawnCloseButton"
            width: 40 + 32
            discX: 32
            symbolName: "xmark"
            //: The close button of a sheet
            label: qsTr("Close")
            onClicked: root.dismiss()
        },
        ShareLegacyButton {
            objectName: "drawnSaveButton"
            anchors.right: parent.right
            width: 40 + 32
            symbolName: "square.and.arrow.up"
            //: Save the share image to the photo library
            label: qsTr("Save to Photos")
            onClicked: controllerItem.saveToPhotos()
        }
    ]
}
