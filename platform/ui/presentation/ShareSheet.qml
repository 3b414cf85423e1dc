// The share sheet on Linux. A file (an exported document) is shared by saving it where the person chooses: `share()`
// opens the save dialog at once and the sheet then says where the file went. Anything else gets an action sheet that
// saves it to a file or copies it.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vexlo.UI

Popup {
    id: sheet

    /// Text, a web address, an image (a QImage or the result of grabToImage), or a local file's URL (handed on
    /// whole).
    property var item
    /// The file name offered in the save dialog for an item that is no file, without its suffix (a file offers its
    /// own name).
    property string suggestedName: "Vexlo"
    /// The share is over: saved or copied (true), or given up (false).
    signal finished(bool done)

    /// What the sheet shows: the actions (save or copy), or the outcome of a save. Exists: the chosen file is there
    /// already and the chooser did not ask about it.
    enum Stage { Actions, Saved, Exists, Failed }
    property int stage: ShareSheet.Actions
    /// The file the person chose in the save dialog.
    property url chosenFile
    readonly property bool done: stage === ShareSheet.Saved || copied
    property bool copied: false
    property bool choosing: false

    /// Shares `item`: a file goes to the save dialog, anything else to the actions.
    function share() {
        stage = ShareSheet.Actions;
        copied = false;
        Sharing.clearError();
        if (Sharing.isFile(item))
            chooseFile();
        else
            present();
    }
    /// Opens above the sheet or screen that shares: presented last, it is on top.
    function present() {
        open();
    }
    function chooseFile() {
        choosing = true;
        saveDialog.currentFolder = Sharing.saveFolderFor(item);
        saveDialog.selectedFile = Sharing.suggestedFile(item, suggestedName);
        saveDialog.open();
        close();
    }
    function save(replace: bool) {
        const outcome = Sharing.save(item, chosenFile, replace);
        stage = outcome === Sharing.Saved ? ShareSheet.Saved
              : outcome === Sharing.Exists ? ShareSheet.Exists : ShareSheet.Failed;
        present();
    }

    // Laid out against the window, wherever it is declared: a host that gives it no area of its own (a Loader of
    // no size) would leave it no width. A host may still name a parent of its own.
    parent: T.Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 16
    width: parent ? Math.max(0, Math.min(parent.width - 16, 420)) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 8 : 0
    onAboutToShow: if (stage === ShareSheet.Actions)
        Sharing.clearError()
    // The keys start at the sheet's first action: Tab walks the others, Return or Space presses one.
    onOpened: {
        const children = sheet.contentItem.children;
        for (let i = 0; i < children.length; ++i) {
            if (children[i] instanceof PlainButton && children[i].visible) {
                children[i].forceActiveFocus(Qt.TabFocusReason);
                return;
            }
        }
    }
    onClosed: if (!choosing) sheet.finished(sheet.done)

    // Opaque: what the sheet says must not mix with the screen under it.
    background: ContinuousRectangle {
        objectName: "shareSheetBackground"
        radius: 20
        fillColor: Colors.secondarySystemGroupedBackground
        strokeColor: Colors.separator
        strokeWidth: 0.5
    }

    contentItem: Column {
        spacing: 8

        // The outcome of a save: what happened, in one line or two.
        Row {
            objectName: "shareOutcome"
            visible: sheet.stage !== ShareSheet.Actions
            width: parent.width
            spacing: 10
            bottomPadding: 4

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: sheet.stage === ShareSheet.Saved ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                size: 22
                color: sheet.stage === ShareSheet.Saved ? Colors.systemGreen
                                                        : sheet.stage === ShareSheet.Exists ? Colors.systemOrange
                                                                                            : Colors.systemRed
            }
            StyledText {
                objectName: "shareOutcomeText"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 22 - parent.spacing
                text: sheet.stage === ShareSheet.Saved ? Sharing.savedText(sheet.chosenFile)
                                                       : sheet.stage === ShareSheet.Exists
                                                         ? Sharing.existsText(sheet.chosenFile)
                                                         : Sharing.lastError
                textStyle: Typography.Subheadline
                wrapMode: Text.Wrap
            }
        }

        StyledText {
            objectName: "shareError"
            width: parent.width
            visible: sheet.stage === ShareSheet.Actions && Sharing.lastError.length > 0
            text: Sharing.lastError
            textStyle: Typography.Footnote
            color: Colors.systemRed
            wrapMode: Text.WordWrap
        }

        ShareAction {
            objectName: "share_save"
            visible: sheet.stage === ShareSheet.Actions
            //: Share sheet action that saves the shared item as a file
            text: qsTr("Save to File…")
            symbol: "square.and.arrow.down"
            onTriggered: sheet.chooseFile()
        }

        ShareAction {
            objectName: "share_copy"
            visible: sheet.stage === ShareSheet.Actions
            //: Share sheet action that copies the shared item
            text: qsTr("Copy")
            symbol: "doc.on.doc.fill"
            onTriggered: {
                if (Sharing.copyToPasteboard(sheet.item)) {
                    sheet.copied = true;
                    sheet.close();
                }
            }
        }

        ShareAction {
            objectName: "share_showInFolder"
            visible: sheet.stage === ShareSheet.Saved
            //: Share sheet button that shows the saved file in the desktop's file manager
            text: qsTr("Show in Folder")
            symbol: "doc.text"
            onTriggered: Sharing.showInFolder(sheet.chosenFile)
        }

        StyledText {
            objectName: "shareFolderError"
            width: parent.width
            visible: sheet.stage === ShareSheet.Saved && Sharing.folderError.length > 0
            text: Sharing.folderError
            textStyle: Typography.Footnote
            color: Colors.systemRed
            wrapMode: Text.WordWrap
        }

        ShareAction {
            objectName: "share_replace"
            visible: sheet.stage === ShareSheet.Exists
            //: Share sheet button that saves over the file that exists already
            text: qsTr("Replace")
            symbol: "square.and.arrow.down"
            tint: Colors.systemRed
            onTriggered: sheet.save(true)
        }

        ShareAction {
            objectName: "share_chooseAgain"
            visible: sheet.stage === ShareSheet.Exists || sheet.stage === ShareSheet.Failed
            //: Share sheet button that opens the save dialog again to pick another name or folder
            text: qsTr("Choose Another Place…")
            symbol: "square.and.arrow.down"
            onTriggered: sheet.chooseFile()
        }

        ShareAction {
            objectName: "share_done"
            visible: sheet.stage !== ShareSheet.Actions
            text: sheet.stage === ShareSheet.Saved
                  //: Share sheet button that closes the sheet after saving
                  ? qsTr("Done")
                  //: Share sheet button that gives up saving
                  : qsTr("Cancel")
            onTriggered: sheet.close()
        }
    }

    // A row of the sheet: tapped, or reached with Tab (ringed) and pressed with Space or Return.
    component ShareAction: PlainButton {
        id: action
        property string text
        property string symbol
        property color tint: Colors.systemBlue
        width: parent ? parent.width : 0
        height: 52
        focusCornerRadius: 12
        focusOutset: 2
        Accessible.name: text
        ContinuousRectangle {
            anchors.fill: parent
            radius: 12
            fillColor: action.pressed ? Colors.tertiarySystemFill : Colors.quaternarySystemFill
        }
        Row {
            anchors.fill: parent
            spacing: 12
            leftPadding: 16
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: action.symbol.length > 0
                name: action.symbol
                size: 17
                color: action.tint
            }
            StyledText {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                color: action.tint
            }
        }
    }

    // The desktop's file chooser where its portal runs, Vexlo's own window otherwise.
    FileChooser {
        id: saveDialog
        objectName: "shareSaveDialog"
        service: FileChoosers
        parentWindow: sheet.parent ? sheet.parent.Window.window : null
        fileMode: FileChooser.SaveFile
        //: Title of the dialog that picks where the shared item is saved
        title: qsTr("Save")
        //: The button of the save dialog that saves
        acceptLabel: qsTr("Save")
        nameFilters: Sharing.nameFiltersFor(sheet.item)
        defaultSuffix: Sharing.suffixFor(sheet.item)
        onAccepted: {
            sheet.choosing = false;
            sheet.chosenFile = selectedFile;
            // A chooser that asked before replacing the file has the person's answer; else the sheet asks.
            sheet.save(saveDialog.confirmedOverwrite);
        }
        onRejected: {
            sheet.choosing = false;
            if (!sheet.visible)
                sheet.finished(sheet.done);
        }
    }
}
