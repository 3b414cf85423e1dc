// The notifications sheet: a switch for each kind of notification and, from system version 26, the humour level
// of the reminders with a live sample notification.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Preferences

SettingsSheetFrame {
    id: sheet

    required property PreferencesServices services
    required property QtObject settings

    objectName: "notificationSettingsView"
    //: Navigation title for notification settings
    title: qsTr("Notifications")

    readonly property NotificationSettingsController controller: NotificationSettingsController {
        services: sheet.services
        settings: sheet.settings
    }
    Component.onDestruction: controller.disappear()

    component KindRow: SettingsRow {
        required property int kind
        hasSwitch: true
        checked: kind === NotificationSettingsController.GoalAchievement ? sheet.controller.goalEnabled
               : kind === NotificationSettingsController.WorkoutCompletion ? sheet.controller.workoutEnabled
               : kind === NotificationSettingsController.AppUnlock ? sheet.controller.unlockEnabled
               : sheet.controller.remindersEnabled
        onToggled: on => sheet.controller.setEnabled(kind, on)
    }

    Item {
        width: parent.width
        height: kinds.height
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: kinds
            width: parent.width
            KindRow {
                objectName: "goalKindRow"
                kind: NotificationSettingsController.GoalAchievement
                symbol: "target"
                //: Notification type: goal achievement
                title: qsTr("Goal Achievement")
                //: Notification subtitle for goal achievement
                hint: qsTr("Goal reached & milestones")
            }
            KindRow {
                objectName: "workoutKindRow"
                divided: true
                kind: NotificationSettingsController.WorkoutCompletion
                symbol: "figure.run"
                //: Notification type: workout completion
                title: qsTr("Workout Completion")
                //: Notification subtitle for workout completion
                hint: qsTr("When a workout finishes")
            }
            KindRow {
                objectName: "unlockKindRow"
                divided: true
                kind: NotificationSettingsController.AppUnlock
                symbol: "lock.open"
                //: Notification type: app unlock
                title: qsTr("App Unlock")
                //: Notification subtitle for app unlock
                hint: qsTr("When apps are unlocked")
            }
            KindRow {
                objectName: "remindersKindRow"
                divided: true
                kind: NotificationSettingsController.DailyReminders
                symbol: "bell.badge"
                //: Notification type: daily reminders
                title: qsTr("Daily Reminders")
                //: Notification subtitle for daily reminders
                hint: qsTr("Morning, afternoon & evening")
            }
        }
    }

    // The humour of the reminders, from version 26.
    Item {
        objectName: "humorCard"
        visible: Platform.hasGlass
        width: parent.width
        height: humor.height + 32
        RoundedGlassCard {
            anchors.fill: parent
            cornerRadius: 20
            Item {}
        }
        Column {
            id: humor
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            Column {
                width: parent.width
                spacing: 4
                Accessible.role: Accessible.Heading
                Accessible.name: qsTr("Humor level") + ", " + sheet.controller.humorLevelName
                Row {
                    spacing: 8
                    StyledText {
                        //: Settings header for notification humor slider
                        text: qsTr("Humor level")
                        textStyle: Typography.Headline
                        design: Typography.Rounded
                    }
                    StyledText {
                        objectName: "humorLevelName"
                        text: sheet.controller.humorLevelName
                        textStyle: Typography.Headline
                        weight: Font.DemiBold
                        design: Typography.Rounded
                        color: Colors.secondaryLabel
                    }
                }
                StyledText {
                    width: parent.width
                    wrapMode: Text.Wrap
                    //: Settings subtitle explaining the notification humor slider
                    text: qsTr("How your notifications talk to you")
                    textStyle: Typography.Subheadline
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                }
            }
            Slider {
                id: slider
                objectName: "humorSlider"
                width: parent.width
                height: 32
                padding: 0
                from: 0
                to: 4
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: sheet.controller.humorLevel
                onMoved: sheet.controller.setHumorSliderValue(value)
                // The arrows move a level (Qt's own); Page Up and Page Down too, Home and End to either end.
                Keys.onPressed: event => {
                    const level = event.key === Qt.Key_Home ? from : event.key === Qt.Key_End ? to
                                : event.key === Qt.Key_PageUp ? value + stepSize
                                : event.key === Qt.Key_PageDown ? value - stepSize : NaN
                    if (isNaN(level))
                        return
                    event.accepted = true
                    sheet.controller.setHumorSliderValue(Math.max(from, Math.min(to, level)))
                }
                //: Accessibility label for notification humor slider
                Accessible.name: qsTr("Humor level")
                Accessible.description: sheet.controller.humorLevelName
                // Tinted with the colour theme.
                background: Item {
                    y: (slider.height - height) / 2
                    width: slider.width
                    height: 4
                    Rectangle {
                        anchors.fill: parent
                        radius: 2
                        color: Colors.withOpacity(Colors.secondaryLabel, 0.3)
                    }
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: sheet.controller.accent
                    }
                }
                handle: Rectangle {
                    x: slider.visualPosition * (slider.width - width)
                    y: (slider.height - height) / 2
                    width: 26
                    height: 26
                    radius: 13
                    color: "white"
                    border.width: 0.5
                    border.color: Qt.rgba(0, 0, 0, 0.15)
                    FocusRing {
                        target: slider
                        shown: slider.visualFocus
                        cornerRadius: 13
                    }
                }
            }
            Row {
                width: parent.width
                spacing: 4
                Accessible.ignored: true
                Repeater {
                    model: sheet.controller.humorLevelNames
                    delegate: StyledText {
                        required property string modelData
                        required property int index
                        width: (humor.width - 16) / 5
                        horizontalAlignment: index === 0 ? Text.AlignLeft : index === 4 ? Text.AlignRight
                                                                                         : Text.AlignHCenter
                        text: modelData
                        textStyle: Typography.Caption
                        design: Typography.Rounded
                        weight: index === sheet.controller.humorLevel ? Font.DemiBold : Font.Normal
                        color: index === sheet.controller.humorLevel ? Colors.label : Colors.secondaryLabel
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 0.5
                color: Colors.separator
            }
            Row {
                objectName: "humorSample"
                width: parent.width
                spacing: 12
                Accessible.role: Accessible.StaticText
                Accessible.name: sheet.controller.sampleAccessibleName
                Image {
                    width: 40
                    height: 40
                    source: "qrc:/qt/qml/Vexlo/Presentation/icons/vexlo.svg"
                    sourceSize.width: 80
                    sourceSize.height: 80
                    Accessible.ignored: true
                }
                Column {
                    width: parent.width - 52
                    spacing: 2
                    Item {
                        width: parent.width
                        height: appName.height
                        StyledText {
                            id: appName
                            //: App name shown in the sample notification preview
                            text: qsTr("Vexlo")
                            textStyle: Typography.Caption
                            weight: Font.DemiBold
                        }
                        StyledText {
                            anchors.right: parent.right
                            //: Relative time shown on the sample notification preview
                            text: qsTr("now")
                            textStyle: Typography.Caption
                            color: Colors.secondaryLabel
                        }
                    }
                    StyledText {
                        objectName: "sampleTitle"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.controller.sampleTitle
                        textStyle: Typography.Subheadline
                        weight: Font.DemiBold
                    }
                    StyledText {
                        objectName: "sampleBody"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: sheet.controller.sampleBody
                        textStyle: Typography.Caption
                        color: Colors.secondaryLabel
                    }
                }
            }
        }
    }
}
