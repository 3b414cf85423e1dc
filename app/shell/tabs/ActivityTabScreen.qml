// The Activity tab's screen, on the app's workouts and settings.
import QtQuick
import Vexlo.Activity
import Vexlo.Managers

ActivityView {
    workouts: ActivityTabWorkouts
    workoutStarter: ActivityWorkoutStarter
    searchModels: SearchModels
    settings: SettingsManager
    accountSignedIn: Profile.isSignedIn
    accountAvatarUrl: Profile.userProfile.avatarUrl
    settingsSheet: Component {
        ToolbarSettingsScreen {}
    }
}
