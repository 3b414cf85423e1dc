// "Plug into Vexlo's health store": why the app asks for the health store, the health store's own question, and after a
// refusal a way to the settings and a link that asks again.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingHealthKitPrimer"

    required property OnboardingServices services
    readonly property alias model: model

    signal advance

    HealthPrimerModel {
        id: model
        services: page.services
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
                name: "heart.text.square.fill"
                size: 56
                color: Colors.systemPink
                secondaryColor: Colors.withOpacity(Colors.systemPink, 0.2)
            }
            OnboardingHeader {
                width: parent.width
                spacing: 10
                //: HealthKit primer title
                title: qsTr("Plug into Vexlo's health store")
                //: HealthKit primer subtitle
                subtitle: qsTr("Vexlo needs this to count every step — not just the ones you take with the app open.")
            }
        }

        Column {
            x: 24
            width: parent.width - 48
            spacing: 12
            OnboardingBulletCard {
                width: parent.width
                emoji: "👟"
                //: HealthKit primer bullet: auto sync
                text: qsTr("Picks up steps from your phone and watch automatically")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "🔒"
                //: HealthKit primer bullet: privacy
                text: qsTr("Vexlo reads your activity and saves only the workouts and effort ratings you record. Nothing is shared")
            }
            OnboardingBulletCard {
                width: parent.width
                emoji: "⚡"
                //: HealthKit primer bullet: one tap
                text: qsTr("One tap. No typing, no syncing, no setup")
            }
        }

        StyledText {
            objectName: "healthDeniedExplanation"
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Caption
            design: Typography.Rounded
            color: Colors.secondaryLabel
            visible: opacity > 0
            opacity: model.authState === HealthPrimerModel.Denied ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            //: HealthKit primer denied explanation
            text: qsTr("Vexlo needs health access to track your activity. Allow it under Health Access.")
        }
    }

    bar: [
        OnboardingButton {
            objectName: "healthPrimaryButton"
            width: parent.width
            enabled: model.authState !== HealthPrimerModel.Requesting
            busy: model.authState === HealthPrimerModel.Requesting
            //: HealthKit primer requesting label
            busyText: qsTr("Requesting…")
            symbolName: model.authState === HealthPrimerModel.Denied ? "gear" : "arrow.right"
            text: model.authState === HealthPrimerModel.Denied
                  //: HealthKit primer open settings CTA
                  ? qsTr("Open Settings")
                  //: HealthKit primer primary CTA
                  : qsTr("Connect Health")
            onClicked: model.primaryTapped()
        },
        Item {
            width: parent.width
            height: recheck.height + 4
            visible: model.authState === HealthPrimerModel.Denied
            StyledText {
                id: recheck
                objectName: "healthRecheck"
                y: 4
                anchors.horizontalCenter: parent.horizontalCenter
                textStyle: Typography.Caption
                design: Typography.Rounded
                font.underline: true
                //: HealthKit primer recheck button
                text: qsTr("I've enabled it — check again")
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: model.recheck()
                activeFocusOnTab: true
                Keys.onSpacePressed: model.recheck()
                Keys.onReturnPressed: model.recheck()
                Keys.onEnterPressed: model.recheck()
                TapHandler { onTapped: model.recheck() }
                FocusRing { cornerRadius: 6 }
            }
        }
    ]
}
