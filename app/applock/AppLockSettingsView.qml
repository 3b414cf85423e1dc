// The app lock sheet: the switch, and while the lock is on what is locked and the picker of applications,
// categories and web domains; while it is off, three rows on how it works. The authorization question and the
// alert of a refusal come up over it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.AppLock

Rectangle {
    id: sheet

    required property QtObject manager
    required property QtObject settings

    signal dismiss()

    objectName: "appLockSettingsView"
    color: Colors.screenBackgroundColor
    focus: true
    Keys.onEscapePressed: sheet.dismiss()

    readonly property AppLockSettingsModel model: AppLockSettingsModel {
        manager: sheet.manager
        settings: sheet.settings
    }

    component Card: Item {
        id: card
        default property alias content: column.data
        property real padding: 16
        property real spacing: 0
        width: parent ? parent.width : 0
        height: column.height + 2 * padding
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: column
            x: card.padding
            y: card.padding
            width: card.width - 2 * card.padding
            spacing: card.spacing
        }
    }

    component ExplanationRow: Row {
        id: explanation
        required property string icon
        required property string title
        required property string detail
        width: parent ? parent.width : 0
        spacing: 12
        Symbol {
            width: 24
            name: explanation.icon
            size: 20
            color: Colors.orange
        }
        Column {
            width: explanation.width - 36
            spacing: 4
            StyledText {
                width: parent.width
                wrapMode: Text.Wrap
                text: explanation.title
                textStyle: Typography.Subheadline
                weight: Font.DemiBold
                design: Typography.Rounded
            }
            StyledText {
                width: parent.width
                wrapMode: Text.Wrap
                text: explanation.detail
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
            }
        }
    }

    SheetCloseChrome {
        id: chrome
        anchors.fill: parent
        // Under the picker the sheet takes neither Tab nor taps.
        enabled: !sheet.model.showActivityPicker
        //: Navigation title of the app lock sheet
        title: qsTr("App Lock")
        onDismiss: sheet.dismiss()

        Flickable {
            id: scroll
            anchors.fill: parent
            contentHeight: content.height + chrome.topPadding + 50
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Page Up and Page Down, Home and End scroll the sheet where the focused control leaves them.
            Keys.onPressed: event => pageKeys.handle(event)
            ScrollKeys {
                id: pageKeys
                flickable: scroll
            }

            Column {
                id: content
                x: 16
                y: chrome.topPadding
                width: scroll.width - 32
                spacing: 16

                Card {
                    objectName: "appLockSwitchCard"
                    padding: 0
                    Item {
                        width: parent.width
                        height: 56
                        Symbol {
                            id: lockSymbol
                            x: 16
                            width: 24
                            anchors.verticalCenter: parent.verticalCenter
                            name: "lock.app.dashed"
                            size: 20
                        }
                        StyledText {
                            anchors.left: lockSymbol.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            //: Label of the app lock switch
                            text: qsTr("Enable App Lock")
                            textStyle: Typography.Body
                            design: Typography.Rounded
                        }
                        BusyIndicator {
                            objectName: "appLockAuthorizing"
                            visible: sheet.model.isAuthorizing
                            running: visible
                            anchors.right: lockSwitch.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                        }
                        Toggle {
                            id: lockSwitch
                            objectName: "appLockSwitch"
                            width: 51
                            anchors.right: parent.right
                            anchors.rightMargin: 18
                            anchors.verticalCenter: parent.verticalCenter
                            enabled: !sheet.model.isAuthorizing
                            checked: sheet.model.appLockEnabled
                            //: Label of the app lock switch
                            Accessible.name: qsTr("Enable App Lock")
                            onToggled: on => sheet.model.setEnabled(on)
                        }
                    }
                }

                Card {
                    objectName: "appLockSelectionCard"
                    visible: sheet.model.appLockEnabled
                    padding: 0
                    PlainButton {
                        id: selectApps
                        objectName: "selectAppsButton"
                        width: parent.width
                        height: 52
                        focusCornerRadius: 16
                        focusOutset: -3
                        //: Button that opens the picker of apps to lock
                        Accessible.name: qsTr("Select Apps")
                        onTriggered: sheet.model.openPicker()
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: selectApps.pressed ? Colors.withOpacity(Colors.label, 0.06) : "transparent"
                        }
                        Symbol {
                            id: appsSymbol
                            x: 16
                            width: 24
                            anchors.verticalCenter: parent.verticalCenter
                            name: "apps.iphone"
                            size: 20
                        }
                        StyledText {
                            anchors.left: appsSymbol.right
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            //: Button that opens the picker of apps to lock
                            text: qsTr("Select Apps")
                            textStyle: Typography.Body
                            design: Typography.Rounded
                        }
                        Symbol {
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.right"
                            size: 12
                            color: Colors.tertiaryLabel
                        }
                    }
                    Rectangle {
                        visible: sheet.model.hasShieldedItems
                        x: 16
                        width: parent.width - 32
                        height: 0.5
                        color: Colors.separator
                    }
                    Column {
                        visible: sheet.model.hasShieldedItems
                        width: parent.width
                        padding: 16
                        spacing: 8
                        Repeater {
                            model: sheet.model.selectedItems
                            delegate: Row {
                                id: lockedItem
                                required property var modelData
                                objectName: "lockedItem"
                                spacing: 10
                                Image {
                                    visible: lockedItem.modelData.icon.length > 0
                                    width: 24
                                    height: 24
                                    sourceSize.width: 48
                                    sourceSize.height: 48
                                    source: lockedItem.modelData.icon
                                    asynchronous: true
                                }
                                Symbol {
                                    visible: lockedItem.modelData.icon.length === 0
                                    width: 24
                                    name: lockedItem.modelData.kind === AppLockSettingsModel.Category ? "square.on.square" : "app.badge"
                                    size: 18
                                }
                                StyledText {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: lockedItem.modelData.name
                                    textStyle: Typography.Body
                                    design: Typography.Rounded
                                }
                            }
                        }
                    }
                }

                StyledText {
                    visible: sheet.model.appLockEnabled
                    x: 4
                    width: parent.width - 8
                    wrapMode: Text.Wrap
                    //: Explanation under the app lock selection
                    text: qsTr("Selected apps will be blocked until you reach your daily step goal. Everything resets at midnight.")
                    textStyle: Typography.Footnote
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }

                Card {
                    objectName: "appLockExplanationCard"
                    visible: !sheet.model.appLockEnabled
                    spacing: 12
                    ExplanationRow {
                        icon: "apps.iphone"
                        //: First app lock explanation row, title
                        title: qsTr("Pick your distractions")
                        //: First app lock explanation row, detail
                        detail: qsTr("Select the apps that steal your time.")
                    }
                    ExplanationRow {
                        icon: "figure.walk"
                        //: Second app lock explanation row, title
                        title: qsTr("Walk to Unlock")
                        //: Second app lock explanation row, detail
                        detail: qsTr("Hit your goal, get your apps back.")
                    }
                    ExplanationRow {
                        icon: "arrow.clockwise"
                        //: Third app lock explanation row, title
                        title: qsTr("Resets Daily")
                        //: Third app lock explanation row, detail
                        detail: qsTr("Everything resets at midnight - fresh start every day.")
                    }
                }
            }
        }
    }

    ActivityPickerSheet {
        anchors.fill: parent
        model: sheet.model
    }
    // The picker gone, the keys come back to the sheet (Escape closes it, Tab starts at its top).
    Connections {
        target: sheet.model
        function onShowActivityPickerChanged() {
            if (!sheet.model.showActivityPicker)
                sheet.forceActiveFocus()
        }
    }

    AlertCard {
        name: "screenTimeQuestion"
        shown: sheet.model.isAuthorizationAsked
        //: Title of the question for screen time access
        title: qsTr("“Vexlo” Would Like to Access Screen Time")
        //: Message of the question for screen time access
        message: qsTr("Providing “Vexlo” access to Screen Time may allow it to see your activity data, restrict content, and limit the usage of apps and websites.")
        buttons: [
            //: Button of the screen time question
            { text: qsTr("Continue"), role: AlertLayout.Default, name: "screenTimeAllow" },
            //: Button of the screen time question
            { text: qsTr("Don't Allow"), role: AlertLayout.Cancel, preferred: true, name: "screenTimeDeny" }
        ]
        onButtonClicked: index => sheet.model.answerAuthorization(index === 0)
    }
    AlertCard {
        name: "permissionRequiredAlert"
        shown: sheet.model.showAuthError
        //: Title of the alert when screen time authorization fails
        title: qsTr("Permission Required")
        //: Message of the alert when screen time authorization fails
        message: qsTr("Screen Time permission is required to lock apps. Please enable it in Settings > Screen Time.")
        buttons: [
            //: The alert's only button
            { text: qsTr("OK"), role: AlertLayout.Cancel, preferred: true, name: "permissionRequiredOk" }
        ]
        onButtonClicked: sheet.model.dismissAuthError()
    }
}
