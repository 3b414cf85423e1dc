// The older layout's history tab: the screen on the navigation state's month, without a column selection or a
// settings button.
import QtQuick
import Vexlo.History
import Vexlo.Managers

HistoryView {
    dataStore: DataStore
    settings: SettingsManager
    workouts: HistoryScreenWorkouts
    dismissible: false
}
