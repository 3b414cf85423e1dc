// The appearance card: light or dark, the colour theme, the app icon, the home insight line (with its averaging
// window while it compares with the average) and the weather switch.
import QtQuick
import Vexlo.Preferences

SettingsSectionCard {
    id: section
    required property SettingsScreenModel model

    objectName: "appearanceSection"
    //: Settings section header
    title: qsTr("Appearance")

    SettingsRow {
        objectName: "appearanceRow"
        symbol: section.model.appearanceSymbol
        //: Settings label for the appearance mode
        title: qsTr("Appearance")
        value: section.model.appearanceValue
        menuSections: section.model.appearanceMenu
        onChosen: value => section.model.chooseAppearance(value)
    }
    SettingsRow {
        objectName: "colorThemeRow"
        divided: true
        symbol: "paintpalette"
        //: Settings label for the color theme
        title: qsTr("Color Theme")
        value: section.model.colorThemeName
        swatches: section.model.colorThemeSwatches
        onTapped: section.model.present(SettingsSheet.ColorTheme)
    }
    SettingsRow {
        objectName: "appIconRow"
        divided: true
        symbol: "app.badge"
        //: Settings label for the app icon
        title: qsTr("App icon")
        value: section.model.appIconName
        onTapped: section.model.present(SettingsSheet.AppIcon)
    }
    SettingsRow {
        objectName: "homeInsightRow"
        divided: true
        symbol: section.model.homeInsightSymbol
        //: Settings label for the home insight line
        title: qsTr("Home insight")
        value: section.model.homeInsightValue
        menuSections: section.model.homeInsightMenu
        onChosen: value => section.model.chooseHomeInsight(value)
    }
    SettingsRow {
        objectName: "baselineRow"
        visible: section.model.showsBaselineRow
        divided: true
        symbol: "calendar"
        //: Settings label for the average baseline window
        title: qsTr("Average baseline")
        value: section.model.baselineValue
        menuSections: section.model.baselineMenu
        onChosen: value => section.model.chooseBaseline(value)
    }
    SettingsRow {
        objectName: "weatherRow"
        divided: true
        symbol: "cloud.sun"
        //: Settings label for the weather switch
        title: qsTr("Show weather")
        hasSwitch: true
        checked: section.model.showWeather
        onToggled: on => section.model.setShowWeather(on)
    }
}
