// A sheet that stands in for a settings screen this version does not have: its title and that it is not here yet.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Rectangle {
    id: root

    required property int sheet
    signal dismiss()

    objectName: "settingsPlaceholderSheet"
    color: Colors.screenBackgroundColor
    focus: true
    Keys.onEscapePressed: root.dismiss()

    SheetCloseChrome {
        anchors.fill: parent
        title: SyncProgressTexts.sheetTitle(root.sheet)
        onDismiss: root.dismiss()

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            spacing: 12
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "hammer"
                size: 44
                color: Colors.secondaryLabel
            }
            StyledText {
                objectName: "placeholderTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: SyncProgressTexts.sheetTitle(root.sheet)
                textStyle: Typography.Title2
                weight: Font.Bold
                design: Typography.Rounded
                wrapMode: Text.WordWrap
            }
            StyledText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: SyncProgressTexts.notInThisVersion()
                textStyle: Typography.Footnote
                color: Colors.tertiaryLabel
                wrapMode: Text.WordWrap
            }
        }
    }
}
