// A sheet that stands in for a screen this version does not have (the leaderboard, the settings): what the screen
// would show and that it is not in this version. With `failed` it says instead that its screen could not be shown.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Home

SheetCloseChrome {
    id: root

    /// The leaderboard, the settings, or the sheet whose screen failed to load (a HomeSheet).
    required property int sheet
    property bool failed: false

    objectName: "homePlaceholderSheet"
    title: HomeSheetTexts.title(sheet)

    Column {
        objectName: "placeholderContent"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.glass ? -30 : 0
        width: Math.min(parent.width - 48, 360)
        spacing: 12

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.failed ? "exclamationmark.triangle" : HomeSheetTexts.symbol(root.sheet)
            size: 44
            color: Colors.secondaryLabel
        }
        StyledText {
            objectName: "placeholderTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: HomeSheetTexts.title(root.sheet)
            textStyle: Typography.Title2
            weight: Font.Bold
            design: Typography.Rounded
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        StyledText {
            objectName: "placeholderDescription"
            visible: !root.failed && text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: HomeSheetTexts.placeholderDescription(root.sheet)
            textStyle: Typography.Body
            color: Colors.secondaryLabel
            wrapMode: Text.WordWrap
        }
        StyledText {
            objectName: "placeholderNotice"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.failed ? HomeSheetTexts.loadFailure(root.sheet) : HomeSheetTexts.notInThisVersion()
            textStyle: Typography.Footnote
            color: Colors.tertiaryLabel
            wrapMode: Text.WordWrap
        }
    }
}
