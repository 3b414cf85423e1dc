// The full changelog: one card a release, newest first, under the header. From version 26 the title is in the
// close bar; before it the content starts with it in large type.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    objectName: "changelogView"
    //: Changelog page title
    title: Platform.hasGlass ? qsTr("What's New") : ""
    spacing: 24
    bottomPadding: 32

    readonly property ChangelogModel changelog: ChangelogModel {}

    Column {
        width: parent.width
        spacing: 8
        StyledText {
            objectName: "changelogLargeTitle"
            visible: !Platform.hasGlass
            //: Changelog page title
            text: qsTr("What's New")
            textStyle: Typography.LargeTitle
            weight: Font.Bold
            design: Typography.Rounded
        }
        StyledText {
            objectName: "changelogSubtitle"
            width: parent.width
            wrapMode: Text.Wrap
            //: Changelog page subtitle
            text: qsTr("See what's changed in each version of Vexlo.")
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
        }
    }

    Column {
        width: parent.width
        spacing: 16
        Repeater {
            model: sheet.changelog.entries
            ReleaseCard {
                required property var modelData
                required property int index
                objectName: "releaseCard" + index
                width: parent.width
                version: modelData.version
                notes: modelData.notes
            }
        }
    }
}
