// "A smarter way to move": for each pain point stored, the feature that answers it.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingPersonalisedSolution"

    required property OnboardingFlow flow

    signal advance

    onViewed: flow.screenViewed("personalised_solution")

    OnboardingChoiceList {
        anchors.fill: parent
        centred: true
        tappable: false
        detailFirst: true
        //: Personalised solution screen title
        title: qsTr("A smarter way to move")
        //: Personalised solution screen subtitle
        subtitle: qsTr("Here's how Vexlo fixes what's been slowing you down")
        answers: page.flow.solutions()
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Personalised solution continue button
        text: qsTr("Let's go")
        onClicked: page.leave(() => page.advance())
    }
}
