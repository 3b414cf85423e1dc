// What every share preview sheet lays out the same way: the mode picker over the preview (its placeholder, the
// fitted image over the checkerboard, the progress), the toolbar from system version 26 or the floating round
// buttons before it, the alert and the photo picker. A sheet hands in its controller and the modes it offers, and
// adds its buttons and its options below the preview.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Photos

Rectangle {
    id: root

    required property SharePreviewController controller
    /// The presenting screen's scheme: ShareOptions.Light or ShareOptions.Dark.
    property int initialAppearance: ShareOptions.Light
    /// The mode picker's segments and the chosen one; a pick comes back through `shareModePicked`.
    required property var shareModeOptions
    required property int shareModeIndex
    /// The share card shown, for the system's intents (entity links from version 27).
    required property string shareCardIdentifier
    /// What the preview image reads as to assistive technology.
    required property string previewName
    property color placeholderColor: Colors.secondarySystemBackground
    /// The photo picker's title names what the photo goes behind.
    required property string photoDialogTitle

    /// The buttons of the toolbar (version 26 and later) and of the floating row before it, and the options
    /// below the preview, in reading order.
    property alias toolbarButtons: toolbar.data
    property alias floatingButtons: floatingButtonRow.data
    property alias options: content.data

    readonly property bool glass: Platform.hasGlass

    /// The sheet asks to close (the platform's dismiss).
    signal dismiss()
    signal shareModePicked(int index)

    /// Opens the platform's photo picker for the controller's picker.
    function choosePhoto() {
        photoDialog.open();
    }

    color: glass ? Colors.systemBackground : Colors.appBackground

    Component.onCompleted: {
        root.controller.appearance = root.initialAppearance
        root.controller.start()
    }
    Component.onDestruction: root.controller.stop()

    // System version 26 and later: the toolbar.
    Item {
        id: toolbar
        objectName: "shareToolbar"
        visible: root.glass
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.glass ? 60 : 0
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
            options: root.shareModeOptions
            currentIndex: root.shareModeIndex
            onActivated: index => root.shareModePicked(index)
        }

        Item {
            objectName: "sharePreview"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // No photo yet: the placeholder.
            Rectangle {
                objectName: "photoPlaceholder"
                visible: root.controller.preview === SharePreviewController.Placeholder
                anchors.fill: parent
                anchors.margins: 24
                radius: 16
                color: root.placeholderColor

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
                        text: root.controller.picker.refusal
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textStyle: Typography.Footnote
                        color: Colors.secondaryLabel
                    }
                }
            }

            // The image, fitted, over the checkerboard when it is transparent.
            Item {
                visible: root.controller.preview === SharePreviewController.Image
                anchors.fill: parent
                anchors.margins: 24

                TransparencyCheckerboardPattern {
                    objectName: "previewCheckerboard"
                    visible: root.controller.shareMode === ShareOptions.Transparent
                    ink: ShareImageStyle.primaryInk(root.controller.appearance)
                    x: previewImage.paintedRect.x
                    y: previewImage.paintedRect.y
                    width: previewImage.paintedRect.width
                    height: previewImage.paintedRect.height
                }
                ShareImageView {
                    id: previewImage
                    objectName: "previewImage"
                    readonly property string entityIdentifier: Platform.systemVersion >= 27 ? root.shareCardIdentifier : ""
                    anchors.fill: parent
                    image: root.controller.currentImage
                    Accessible.role: Accessible.Graphic
                    Accessible.name: root.previewName
                }
            }

            BusyIndicator {
                objectName: "previewProgress"
                visible: root.controller.preview === SharePreviewController.Progress
                running: visible
                anchors.centerIn: parent
            }
        }
    }

    // Before version 26: the round buttons over the top of the sheet.
    Item {
        id: floatingButtonRow
        objectName: "floatingButtons"
        visible: !root.glass
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 40 + 32
    }

    MessageAlert {
        objectName: "shareAlert"
        anchors.fill: parent
        visible: root.controller.alertShown
        title: root.controller.alertTitle
        message: root.controller.alertMessage
        onClosed: root.controller.dismissAlert()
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
                picker: root.controller.picker,
                title: root.photoDialogTitle
            });
            active = true;
        }
        onLoaded: (item as PhotoPickerDialog).open()
    }
}
