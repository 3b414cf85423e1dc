// The about card: what's new, the credits, sharing the app, the developer's profile and the blog, with the app's
// name, version and build below.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Column {
    id: about
    required property SettingsScreenModel model

    objectName: "aboutSection"
    width: parent ? parent.width : 0
    spacing: 8
    bottomPadding: 24

    SettingsSectionCard {
        //: Settings section header
        title: qsTr("About")

        SettingsRow {
            objectName: "whatsNewRow"
            symbol: "clock.arrow.circlepath"
            //: Settings button for the changelog
            title: qsTr("What's New")
            onTapped: about.model.present(SettingsSheet.Changelog)
        }
        SettingsRow {
            objectName: "creditsRow"
            divided: true
            symbol: "heart"
            //: Settings button for the open-source credits
            title: qsTr("Credits")
            onTapped: about.model.present(SettingsSheet.Credits)
        }
        SettingsRow {
            objectName: "shareRow"
            divided: true
            symbol: "square.and.arrow.up"
            //: Settings button to share the app
            title: qsTr("Share Vexlo")
            onTapped: about.model.present(SettingsSheet.Share)
        }
        SettingsRow {
            objectName: "followRow"
            divided: true
            external: true
            symbol: "person.crop.circle.badge.plus"
            //: Settings button for the developer's profile on X
            title: qsTr("Follow me on 𝕏")
            onTapped: about.model.followDeveloper()
        }
        SettingsRow {
            objectName: "blogRow"
            divided: true
            external: true
            symbol: "newspaper"
            //: Settings button for the blog
            title: qsTr("Blog")
            onTapped: about.model.openSitePage("/blog")
        }
    }
    Column {
        width: parent.width
        topPadding: 8
        spacing: 4
        StyledText {
            objectName: "versionFooter"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: about.model.versionFooter
            textStyle: Typography.Footnote
            design: Typography.Rounded
            color: Colors.tertiaryLabel
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            //: Settings footer line
            text: qsTr("Made with 💛 by runners 🏃")
            textStyle: Typography.Footnote
            design: Typography.Rounded
            color: Colors.tertiaryLabel
        }
    }
}
