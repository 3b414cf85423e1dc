// The platform's photo picker on the desktop: a file dialog that lists images; the chosen file goes to `picker`,
// which decodes it.
import QtQuick
import QtQuick.Dialogs
import Vexlo.Photos

FileDialog {
    id: dialog

    required property PhotoPicker picker

    fileMode: FileDialog.OpenFile
    nameFilters: picker.nameFilters
    currentFolder: picker.picturesFolder
    onAccepted: picker.load(selectedFile)
}
