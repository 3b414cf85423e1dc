// The share sheet on Linux: an action sheet that saves the item to a file the user picks, or copies it.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import Vexlo.UI

Popup {
    id: sheet

    /// Text, a web address, an image (a QImage or the result of grabToImage), or a local file's URL (handed on
    /// whole).
    property var item
    /// The file name offered in the save dialog, without its suffix.
    property string suggestedName: "Vexlo"
    /// After saving or copying (true), or when dismissed (false).
    signal finished(bool done)

    modal: true
    dim: true
    padding: 16
    width: parent ? Math.min(parent.width - 16, 420) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 8 : 0
    onAboutToShow: Sharing.clearError()
    onClosed: if (!saveDialog.visible) sheet.finished(false)

    background: MaterialSurface {
        thickness: MaterialSurface.Thick
        cornerRadius: 20
    }

    contentItem: Column {
        spacing: 8

        StyledText {
            objectName: "shareError"
            width: parent.width
            visible: Sharing.lastError.length > 0
            text: Sharing.lastError
            textStyle: Typography.Footnote
            color: Colors.systemRed
            wrapMode: Text.WordWrap
        }

        ShareAction {
            objectName: "share_save"
            //: Share sheet action that saves the shared item as a file
            text: qsTr("Save to File…")
            symbol: "square.and.arrow.down"
            onClicked: saveDialog.open()
        }

        ShareAction {
            objectName: "share_copy"
            //: Share sheet action that copies the shared item
            text: qsTr("Copy")
            symbol: "doc.on.doc.fill"
            onClicked: {
                if (Sharing.copyToPasteboard(sheet.item)) {
                    sheet.close();
                    sheet.finished(true);
                }
            }
        }
    }

    component ShareAction: AbstractButton {
        id: action
        property string symbol
        width: parent ? parent.width : 0
        height: 52
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: ContinuousRectangle {
            radius: 12
            fillColor: action.pressed ? Colors.tertiarySystemFill : Colors.quaternarySystemFill
        }
        contentItem: Row {
            spacing: 12
            leftPadding: 16
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: action.symbol
                size: 17
                color: Colors.systemBlue
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                color: Colors.systemBlue
            }
        }
    }

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        //: Title of the dialog that picks where the shared item is saved
        title: qsTr("Save")
        selectedFile: sheet.suggestedName + "." + Sharing.suffixFor(sheet.item)
        nameFilters: Sharing.nameFiltersFor(sheet.item)
        onAccepted: {
            if (Sharing.saveToFile(sheet.item, selectedFile)) {
                sheet.close();
                sheet.finished(true);
            }
        }
    }
}
