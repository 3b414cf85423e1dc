// The widgets and data card: the home-screen widget settings, a re-sync of the health data and restarting the
// onboarding; the two actions only ask, through the screen's alerts.
import QtQuick
import Vexlo.Preferences

SettingsSectionCard {
    id: section
    required property SettingsScreenModel model

    objectName: "widgetsDataSection"
    //: Settings section header
    title: qsTr("Widgets & Data")

    SettingsRow {
        objectName: "widgetsRow"
        symbol: "widget.small"
        //: Settings label for widget configuration
        title: qsTr("Home Screen widgets")
        onTapped: section.model.present(SettingsSheet.HomeScreenWidget)
    }
    SettingsRow {
        objectName: "resyncRow"
        divided: true
        symbol: "arrow.triangle.2.circlepath"
        //: Settings button to refresh health data
        title: qsTr("Re-sync from Vexlo's health store")
        onTapped: section.model.askResync()
    }
    SettingsRow {
        objectName: "restartOnboardingRow"
        divided: true
        symbol: "arrow.clockwise"
        //: Settings button to restart setup flow
        title: qsTr("Restart Onboarding")
        onTapped: section.model.askRestartOnboarding()
    }
}
