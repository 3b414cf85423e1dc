// The support card: the feedback board, the store's review page (outside the app) and four pages of the
// product's site in the in-app browser.
import QtQuick
import Vexlo.Preferences

SettingsSectionCard {
    id: section
    required property SettingsScreenModel model

    objectName: "supportSection"
    //: Settings section header
    title: qsTr("Support")

    SettingsRow {
        objectName: "feedbackRow"
        symbol: "triangleshape"
        //: Settings button for feature requests
        title: qsTr("Feedback Board")
        onTapped: section.model.present(SettingsSheet.FeatureRequest)
    }
    SettingsRow {
        objectName: "reviewRow"
        divided: true
        external: true
        symbol: "star"
        //: Settings button to rate app
        title: qsTr("Leave a Review")
        onTapped: section.model.leaveReview()
    }
    SettingsRow {
        objectName: "helpRow"
        divided: true
        external: true
        symbol: "book"
        //: Settings button for help documentation
        title: qsTr("Help & Docs")
        onTapped: section.model.openSitePage("/docs")
    }
    SettingsRow {
        objectName: "termsRow"
        divided: true
        external: true
        symbol: "doc.text"
        //: Settings button for terms
        title: qsTr("Terms of Service")
        onTapped: section.model.openSitePage("/terms")
    }
    SettingsRow {
        objectName: "privacyRow"
        divided: true
        external: true
        symbol: "shield"
        //: Settings button for privacy policy
        title: qsTr("Privacy Policy")
        onTapped: section.model.openSitePage("/privacy")
    }
    SettingsRow {
        objectName: "toolsRow"
        divided: true
        external: true
        symbol: "function"
        //: Settings button for fitness tools
        title: qsTr("Fitness Tools")
        onTapped: section.model.openSitePage("/tools")
    }
}
