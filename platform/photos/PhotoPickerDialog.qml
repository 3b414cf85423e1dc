// The platform's photo picker on the desktop: a file chooser of images (the desktop's where its portal runs, Vexlo's
// own window otherwise); the chosen file goes to `picker`, which decodes it. Call `open()` to show the chooser.
import QtQuick
import QtQuick.Window
import Vexlo.UI
import Vexlo.Photos

Item {
    id: root

    required property PhotoPicker picker
    /// The chooser's title, in the caller's words.
    property alias title: dialog.title
    /// The chooser itself.
    readonly property alias dialog: dialog

    function open() {
        dialog.open();
    }

    FileChooser {
        id: dialog
        objectName: "photoChooser"
        service: FileChoosers
        // Found when the chooser is made, which may be before the view is in a window.
        parentWindow: root.Window.window
        fileMode: FileChooser.OpenFile
        nameFilters: root.picker.nameFilters
        currentFolder: root.picker.picturesFolder
        onAccepted: root.picker.load(selectedFile)
    }
}
