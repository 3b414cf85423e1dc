// The Insights tab's screen, on the app's store, settings and workouts; the tab screen opens the workouts it asks for.
import QtQuick
import Vexlo.Insights
import Vexlo.Managers
import Vexlo.Preferences

InsightsView {
    dataStore: DataStore
    settings: SettingsManager
    workouts: InsightsScreenWorkouts
    accountSignedIn: Profile.isSignedIn
    accountAvatarUrl: Profile.userProfile.avatarUrl
    settingsSheet: Component {
        ToolbarSettingsScreen {}
    }
    yearlyGoalSheet: Component {
        YearlyGoalSettingView {
            services: SettingsScreenServices
        }
    }
}
