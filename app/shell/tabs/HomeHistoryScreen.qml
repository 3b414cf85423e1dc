// The history screen the home tab shows as a sheet or as a column, on the app's store, settings and workouts.
import QtQuick
import Vexlo.History
import Vexlo.Managers

HistoryView {
    dataStore: DataStore
    settings: SettingsManager
    workouts: HistoryScreenWorkouts
    accountSignedIn: Profile.isSignedIn
    accountAvatarUrl: Profile.userProfile.avatarUrl
}
