pragma ComponentBehavior: Bound
// The settings screen: the appearance, general, widgets and data, support and about cards over the screen
// background, and everything they open: the sheets, the two alerts, the re-sync cover and the in-app browser.
// In the Settings tab it has no close button; presented as a sheet (`closable`) it has the sheet's close chrome.
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

Rectangle {
    id: root

    required property PreferencesServices services
    required property QtObject settings
    /// The day the presenter showed; reloaded after a re-sync.
    property var selectedDate
    property bool closable: false
    /// The app lock sheet's content (its `dismiss` closes it); none shows a placeholder.
    property Component appLockSheet: null
    /// The account's card over the sections (its `profileTapped` opens the profile editor); none shows nothing.
    property Component profileCard: null
    /// The profile editor, the feature request board and the app icon chooser (each `dismiss`es itself); none
    /// shows a placeholder.
    property Component profileEditorSheet: null
    property Component featureRequestSheet: null
    property Component appIconSheet: null
    /// Room below the cards (for a tab bar).
    property real bottomPadding: 32

    signal dismiss()

    readonly property SettingsScreenModel model: SettingsScreenModel {
        services: root.services
        settings: root.settings
        selectedDate: root.selectedDate ? root.selectedDate : new Date()
        onDismissRequested: root.dismiss()
    }
    /// Where the cards begin: below the close chrome in a sheet (under its bar from 26, its strip before), else
    /// 16 points from the top from 26 and 40 before.
    readonly property real topInset: root.closable ? (Platform.hasGlass ? 16 : chrome.topPadding)
                                                   : (Platform.hasGlass ? 16 : 40)
    readonly property bool regular: AdaptiveSheetPresenter.isRegularWidth(width)

    objectName: "settingsView"
    color: Colors.screenBackgroundColor

    // Before the cards, so that Tab reaches its close button first; drawn over them.
    SheetCloseChrome {
        id: chrome
        visible: root.closable
        anchors.fill: parent
        z: 1
        //: Settings screen title
        title: qsTr("Settings")
        onDismiss: root.dismiss()
    }

    Item {
        id: frame
        anchors.fill: parent

        Flickable {
            id: scroll
            objectName: "settingsScroll"
            anchors.fill: parent
            anchors.topMargin: root.closable && Platform.hasGlass ? 60 : 0
            contentHeight: column.height + root.topInset + root.bottomPadding
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                y: root.topInset
                x: Math.max(16, (scroll.width - width) / 2)
                width: Math.min(scroll.width - 32, 700)
                spacing: 16

                StyledText {
                    visible: Platform.hasGlass && !root.closable
                    //: Settings screen title
                    text: qsTr("Settings")
                    textStyle: Typography.LargeTitle
                    weight: Font.Bold
                    design: Typography.Rounded
                    Accessible.role: Accessible.Heading
                }
                Loader {
                    id: profileCardLoader
                    objectName: "profileCardLoader"
                    width: parent.width
                    active: root.profileCard !== null
                    visible: active
                    sourceComponent: root.profileCard
                }
                Connections {
                    target: profileCardLoader.item
                    ignoreUnknownSignals: true
                    function onProfileTapped() {
                        root.model.present(SettingsSheet.ProfileEditor)
                    }
                }
                SettingsAppearanceSection {
                    model: root.model
                }
                SettingsGeneralSection {
                    model: root.model
                }
                SettingsWidgetsDataSection {
                    model: root.model
                }
                SettingsSupportSection {
                    model: root.model
                }
                SettingsAboutSection {
                    model: root.model
                }
            }
        }
    }

    SettingsSheetHost {
        model: root.model
        appLockSheet: root.appLockSheet
        profileEditorSheet: root.profileEditorSheet
        featureRequestSheet: root.featureRequestSheet
        appIconSheet: root.appIconSheet
        services: root.services
        settings: root.settings
    }

    AlertCard {
        name: "restartOnboardingAlert"
        shown: root.model.showRestartConfirmation
        //: Alert title for restart onboarding
        title: qsTr("Restart Onboarding?")
        //: Alert message for restart onboarding
        message: qsTr("This will reset your onboarding progress and require you to complete setup again.")
        buttons: [
            //: Cancel button
            { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "restartCancelButton" },
            //: Restart button
            { text: qsTr("Restart"), role: Platform.hasGlass ? "destructive" : "default", preferred: true,
              name: "restartButton" }
        ]
        onButtonClicked: index => index === 1 ? root.model.restartOnboarding() : root.model.cancelAlert()
    }
    AlertCard {
        name: "resyncAlert"
        shown: root.model.showSyncConfirmation
        //: Alert title for re-sync health data
        title: qsTr("Re-sync Health Data?")
        //: Alert message for re-sync health data
        message: qsTr("This will re-download all your health data from Vexlo's health store. This may take a moment.")
        buttons: [
            //: Cancel button
            { text: qsTr("Cancel"), role: AlertLayout.Cancel, name: "resyncCancelButton" },
            //: Re-sync button
            { text: qsTr("Re-sync"), role: Platform.hasGlass ? "destructive" : "default", preferred: true,
              name: "resyncButton" }
        ]
        onButtonClicked: index => index === 1 ? root.model.resync() : root.model.cancelAlert()
    }

    Popup {
        id: syncCover
        objectName: "syncProgressCover"
        parent: Overlay.overlay
        modal: true
        dim: false
        padding: 0
        closePolicy: Popup.NoAutoClose
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: root.model.showSyncProgress
        // A Loader of Qt 6.4 refuses the components of a bound file; the screen loader makes them.
        contentItem: ScreenLoader {
            active: syncCover.visible
            sourceComponent: SyncProgressView {
                isStepsDone: root.model.isStepsDone
                isWorkoutsDone: root.model.isWorkoutsDone
            }
        }
    }

    Popup {
        id: browser
        objectName: "settingsBrowser"
        parent: Overlay.overlay
        modal: true
        // It takes the keys while it is up: Escape closes it, Tab reaches its close button and "Open Again".
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: root.model.safariURL.length > 0
        onClosed: root.model.closeBrowser()
        contentItem: SheetCloseChrome {
            onDismiss: browser.close()
            SafariView {
                anchors.fill: parent
                url: root.model.safariURL
            }
        }
    }
}
