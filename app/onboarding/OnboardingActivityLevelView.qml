// "How active are you?": one of the four activity levels; the goal screen suggests a goal from it.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingActivityLevel"

    required property OnboardingFlow flow
    /// Nothing is outlined until the first tap, even though the container starts at "moderate".
    property bool hasSelected: false

    signal advance

    onViewed: flow.screenViewed("activity_level")

    OnboardingChoiceList {
        anchors.fill: parent
        centred: true
        //: Activity level screen title
        title: qsTr("How active are you?")
        //: Activity level screen subtitle
        subtitle: qsTr("We'll suggest a step goal based on your activity")
        answers: page.flow.activityLevels()
        picked: page.hasSelected ? [page.flow.selectedActivityLevel] : []
        onTapped: code => {
            page.flow.selectedActivityLevel = code;
            page.hasSelected = true;
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        enabled: page.hasSelected
        //: Activity level continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => {
            page.flow.chooseActivityLevel(page.flow.selectedActivityLevel);
            page.advance();
        })
    }
}
