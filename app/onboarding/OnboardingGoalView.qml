// "Let's set your goal": a wheel of daily goals that starts at the one suggested for the activity level;
// Continue makes the choice the daily goal, also for the days before it.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding
import Vexlo.Presentation

OnboardingPage {
    id: page
    objectName: "onboardingGoal"

    required property OnboardingFlow flow
    readonly property int suggestedGoal: flow.suggestedGoal()
    readonly property var goalRange: flow.goalRange()
    property int selectedGoal: suggestedGoal

    signal advance

    onViewed: flow.screenViewed("goal")

    Column {
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 24

        OnboardingHeader {
            width: parent.width
            //: Onboarding goal picker title
            title: qsTr("Let's set your goal")
            //: Onboarding goal picker description
            subtitle: qsTr("For your activity level, %1 steps is a great target. You can always change it later.")
                      .arg(Number(page.suggestedGoal).toLocaleString(Qt.locale(), "f", 0))
        }

        Item {
            width: parent.width
            height: card.implicitHeight + 32

            AdaptiveGlassSurface {
                anchors.fill: parent
                cornerRadius: 20
                Item {}
            }
            Column {
                id: card
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 16

                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: Typography.Headline
                    weight: Font.DemiBold
                    design: Typography.Rounded
                    //: Onboarding goal picker header
                    text: qsTr("Choose Your Goal")
                }
                GoalWheel {
                    id: wheel
                    objectName: "goalWheel"
                    width: parent.width
                    height: 140
                    values: page.goalRange
                    value: page.selectedGoal
                    onPicked: goal => page.selectedGoal = goal
                }
                StyledText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    textStyle: Typography.Caption
                    design: Typography.Rounded
                    color: Colors.secondaryLabel
                    //: Onboarding goal picker social proof
                    text: qsTr("Most users aim for 8,000–10,000 steps")
                }
            }
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Onboarding continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => {
            page.flow.chooseGoal(page.selectedGoal);
            page.advance();
        })
    }
}
