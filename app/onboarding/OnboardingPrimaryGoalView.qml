// "What are you here for?": exactly one of the five primary goals; Continue stores it.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingPrimaryGoal"

    required property OnboardingFlow flow
    property string selectedGoal

    signal advance

    onViewed: flow.screenViewed("primary_goal")

    OnboardingChoiceList {
        anchors.fill: parent
        //: Primary goal screen title
        title: qsTr("What are you here for?")
        //: Primary goal screen subtitle
        subtitle: qsTr("We'll tailor Vexlo around what matters to you")
        answers: page.flow.primaryGoals()
        picked: [page.selectedGoal]
        onTapped: code => page.selectedGoal = code
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        enabled: page.selectedGoal.length > 0
        //: Primary goal continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => {
            page.flow.choosePrimaryGoal(page.selectedGoal);
            page.advance();
        })
    }
}
