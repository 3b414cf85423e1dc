// The settings screen as the tabs' toolbars open it: a sheet with its close button.
import QtQuick

AppSettingsScreen {
    closable: true
}
