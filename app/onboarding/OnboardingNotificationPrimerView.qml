// "You already forget to move": which notifications the app sends, then the notification centre's own question
// or "Maybe later". Either way the onboarding ends here.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingNotificationPrimer"

    required property OnboardingServices services
    required property QtObject settings
    readonly property alias model: model

    signal advance

    NotificationPrimerModel {
        id: model
        services: page.services
        settings: page.settings
        onAdvance: page.leave(() => page.advance())
    }
    onViewed: model.appeared()

    Column {
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 24

        Column {
            x: 16
            width: parent.width - 32
            spacing: 16
            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "bell.badge.fill"
                size: 56
                color: Colors.systemOrange
                secondaryColor: Colors.withOpacity(Colors.systemOrange, 0.2)
            }
            OnboardingHeader {
                width: parent.width
                spacing: 10
                //: Notification primer title
                title: qsTr("You already forget to move")
                //: Notification primer subtitle
                subtitle: qsTr("Let us remember for you.")
            }
        }
        Column {
            x: 24
            width: parent.width - 48
            spacing: 12
            OnboardingBulletCard {
                width: parent.width
                emoji: "☀️"
                //: Notification primer bullet: daily nudges
                text: qsTr("A morning, afternoon & evening nudge so the day doesn't slip")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "🎯"
                //: Notification primer bullet: goal celebration
                text: qsTr("A celebration when your goal lands")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "🔓"
                //: Notification primer bullet: app unlock
                text: qsTr("A ping the moment your apps unlock")
            }
        }
        StyledText {
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Caption
            design: Typography.Rounded
            color: Colors.secondaryLabel
            //: Notification primer fine print
            text: qsTr("You can turn any of these off in Settings anytime.")
        }
    }

    bar: [
        OnboardingButton {
            objectName: "notificationTurnOn"
            width: parent.width
            symbolName: "bell.fill"
            enabled: !model.isRequesting
            busy: model.isRequesting
            //: Notification primer primary CTA
            text: qsTr("Turn on notifications")
            onClicked: model.turnOn()
        },
        Item {
            width: parent.width
            height: later.height + 4
            StyledText {
                id: later
                objectName: "notificationLater"
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: !model.isRequesting
                textStyle: Typography.Caption
                design: Typography.Rounded
                color: Colors.secondaryLabel
                //: Notification primer secondary CTA
                text: qsTr("Maybe later")
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: model.skip()
                activeFocusOnTab: enabled
                Keys.onSpacePressed: model.skip()
                Keys.onReturnPressed: model.skip()
                Keys.onEnterPressed: model.skip()
                TapHandler {
                    enabled: later.enabled
                    onTapped: model.skip()
                }
                FocusRing { cornerRadius: 6 }
            }
        }
    ]
}
