// The one place the settings screen's sheets are presented: a sheet on wide windows, a cover on narrow ones. The
// model says which is up; closing it tells the model.
import QtQuick
import Vexlo.Presentation
import Vexlo.Preferences

AdaptivePresentation {
    id: host

    required property SettingsScreenModel model
    required property PreferencesServices services
    required property QtObject settings
    property Component appLockSheet: null
    property Component profileEditorSheet: null
    property Component featureRequestSheet: null
    property Component appIconSheet: null

    /// The sheet whose content is on show; kept while the sheet animates out.
    property int shownSheet: SettingsSheet.None

    objectName: "settingsSheets"
    detentHeight: model.sheetHeight(shownSheet)
    cornerRadius: model.sheetCornerRadius(shownSheet)
    onDismissed: model.dismissSheet()
    Component.onCompleted: follow()

    function follow() {
        if (model.presentedSheet !== SettingsSheet.None)
            shownSheet = model.presentedSheet
        isPresented = model.presentedSheet !== SettingsSheet.None
    }

    Connections {
        target: host.model
        function onPresentedSheetChanged() {
            host.follow()
        }
    }

    // The presentation makes the content in its own file: it cannot be a bound component.
    // qmllint disable unqualified
    content: Loader {
        id: loader
        objectName: "settingsSheetContent"
        readonly property int sheet: host.shownSheet
        sourceComponent: sheet === SettingsSheet.DailyGoal ? goal
                       : sheet === SettingsSheet.Measurements ? measurements
                       : sheet === SettingsSheet.Notifications ? notifications
                       : sheet === SettingsSheet.Credits ? credits
                       : sheet === SettingsSheet.Share ? share
                       : sheet === SettingsSheet.YearlyGoal ? yearlyGoal
                       : sheet === SettingsSheet.ColorTheme ? colorTheme
                       : sheet === SettingsSheet.Changelog ? changelog
                       : sheet === SettingsSheet.HomeScreenWidget ? homeScreenWidgets
                       : sheet === SettingsSheet.AppLock && host.appLockSheet ? host.appLockSheet
                       : sheet === SettingsSheet.ProfileEditor && host.profileEditorSheet ? host.profileEditorSheet
                       : sheet === SettingsSheet.FeatureRequest && host.featureRequestSheet ? host.featureRequestSheet
                       : sheet === SettingsSheet.AppIcon && host.appIconSheet ? host.appIconSheet : placeholder

        Component {
            id: goal
            GoalSettingView {
                services: host.services
                settings: host.settings
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: colorTheme
            ColorThemeSettingView {
                services: host.services
                settings: host.settings
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: yearlyGoal
            YearlyGoalSettingView {
                services: host.services
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: homeScreenWidgets
            HomeScreenWidgetSettingView {
                services: host.services
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: changelog
            ChangelogView {
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: measurements
            MeasurementsSettingsView {
                model: host.model
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: notifications
            NotificationSettingsView {
                services: host.services
                settings: host.settings
                onDismiss: host.model.dismissSheet()
            }
        }
        Component {
            id: credits
            CreditsView {
                onDismiss: host.model.dismissSheet()
                onOpenPage: url => host.services.openExternal(url)
            }
        }
        Component {
            id: share
            QRCodeShareSheet {
                services: host.services
                appURL: host.model.appURL
                selectedAppIcon: host.model.appIconName
                onDismiss: host.model.dismissSheet()
            }
        }
        Connections {
            target: loader.item
            ignoreUnknownSignals: true
            function onDismiss() {
                host.model.dismissSheet()
            }
        }
        Component {
            id: placeholder
            SettingsPlaceholderSheet {
                sheet: loader.sheet
                onDismiss: host.model.dismissSheet()
            }
        }
    }
    // qmllint enable unqualified
}
