// The platform's photo picker on the desktop: a file dialog that lists images; the chosen file goes to `picker`,
// which decodes it. Call `open()` to show the dialog.
import QtQuick
import QtQuick.Dialogs
import QtQuick.Window
import Vexlo.UI
import Vexlo.Photos

Item {
    id: root

    required property PhotoPicker picker
    /// The dialog's title, in the caller's words.
    property alias title: dialog.title
    /// The dialog itself.
    readonly property alias dialog: dialog

    // Qt's own dialog is a popup of the window: opened last, it comes above the sheet that asks.
    function open() {
        dialog.open();
    }

    FileDialog {
        id: dialog
        // Found when the dialog is made, which may be before the view is in a window.
        parentWindow: root.Window.window
        fileMode: FileDialog.OpenFile
        nameFilters: root.picker.nameFilters
        currentFolder: root.picker.picturesFolder
        onAccepted: root.picker.load(selectedFile)
    }
}
