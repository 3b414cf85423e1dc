// The workout tab's screen, on the app's workout and location managers.
import QtQuick
import Vexlo.LiveWorkout
import Vexlo.Managers
import Vexlo.Presentation

WorkoutHomeView {
    workoutManager: WorkoutManager
    locationManager: LocationManager
    settings: SettingsManager
    regular: AdaptiveSheetPresenter.isRegularWidth(width)
    // Room for the tab bar, as the home tab leaves it.
    bottomInset: 100
}
