// The Activity tab's screen, on the app's workouts, store and settings.
import QtQuick
import Vexlo.Activity
import Vexlo.Managers

ActivityView {
    workouts: ActivityTabWorkouts
    workoutStarter: ActivityWorkoutStarter
    searchModels: SearchModels
    dataStore: DataStore
    settings: SettingsManager
    accountSignedIn: Profile.isSignedIn
    accountAvatarUrl: Profile.userProfile.avatarUrl
    settingsSheet: Component {
        ToolbarSettingsScreen {}
    }
}
