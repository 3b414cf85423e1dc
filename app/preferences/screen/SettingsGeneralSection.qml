// The general card: measurements, the week start, the home screen's step timeframe and chart range (only for
// the daily timeframe), the daily and yearly goals, notifications, the app lock and the app language.
import QtQuick
import Vexlo.Preferences

SettingsSectionCard {
    id: section
    required property SettingsScreenModel model

    objectName: "generalSection"
    //: Settings section header
    title: qsTr("General")

    SettingsRow {
        objectName: "measurementsRow"
        symbol: "ruler"
        //: Settings label for measurements settings page
        title: qsTr("Measurements")
        value: section.model.measurementsValue
        onTapped: section.model.present(SettingsSheet.Measurements)
    }
    SettingsRow {
        objectName: "weekStartRow"
        divided: true
        symbol: "calendar"
        //: Settings label for first day of week
        title: qsTr("Week starts on")
        value: section.model.weekStartValue
        menuSections: section.model.weekStartMenu
        onChosen: value => section.model.chooseWeekStart(value)
    }
    SettingsRow {
        objectName: "timeframeRow"
        divided: true
        symbol: "calendar.day.timeline.left"
        //: Settings label for calendar view mode
        title: qsTr("Step timeframe")
        //: Settings subtitle hinting that tapping the home screen date also changes this setting
        hint: qsTr("Tap the date on the home screen to change")
        value: section.model.timeframeValue
        menuSections: section.model.timeframeMenu
        onChosen: value => section.model.chooseTimeframe(value)
    }
    SettingsRow {
        objectName: "homeChartRow"
        visible: section.model.showsHomeChartRow
        divided: true
        symbol: "chart.bar.xaxis"
        //: Settings label for the home screen chart range
        title: qsTr("Home chart")
        //: Settings subtitle hinting that tapping the home screen chart also changes this setting
        hint: qsTr("Tap the chart on the home screen to change")
        value: section.model.homeChartValue
        menuSections: section.model.homeChartMenu
        onChosen: value => section.model.chooseHomeChart(value)
    }
    SettingsRow {
        objectName: "dailyGoalRow"
        divided: true
        symbol: "target"
        //: Settings label for step goal
        title: qsTr("Daily goal")
        value: section.model.dailyGoalValue
        onTapped: section.model.present(SettingsSheet.DailyGoal)
    }
    SettingsRow {
        objectName: "yearlyGoalRow"
        divided: true
        symbol: "flag.checkered"
        //: Settings label for yearly step goal
        title: qsTr("Yearly goal")
        value: section.model.yearlyGoalValue
        onTapped: section.model.present(SettingsSheet.YearlyGoal)
    }
    SettingsRow {
        objectName: "notificationsRow"
        divided: true
        symbol: "bell"
        //: Settings label for notification settings
        title: qsTr("Notifications")
        value: section.model.notificationsValue
        onTapped: section.model.present(SettingsSheet.Notifications)
    }
    SettingsRow {
        objectName: "appLockRow"
        divided: true
        symbol: "lock.app.dashed"
        //: Settings label for app lock feature
        title: qsTr("App Lock")
        value: section.model.appLockValue
        onTapped: section.model.present(SettingsSheet.AppLock)
    }
    SettingsRow {
        objectName: "languageRow"
        divided: true
        symbol: "globe"
        //: Settings label for app language
        title: qsTr("App Language")
        value: section.model.languageValue
        menuSections: section.model.languageMenu
        onChosen: value => section.model.chooseLanguage(value)
    }
}
