// The settings tab's screen.
import QtQuick

AppSettingsScreen {
    // Room for the tab bar.
    bottomPadding: 100
}
