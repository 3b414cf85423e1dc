// "What's held you back before?": any number of the six pain points; Continue stores them.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingPainPoints"

    required property OnboardingFlow flow
    property var selected: []

    signal advance

    onViewed: flow.screenViewed("pain_points")

    OnboardingChoiceList {
        anchors.fill: parent
        marks: true
        //: Pain points screen title
        title: qsTr("What's held you back before?")
        //: Pain points screen subtitle
        subtitle: qsTr("Pick everything that sounds familiar")
        answers: page.flow.painPoints()
        picked: page.selected
        onTapped: code => {
            const next = page.selected.slice();
            const at = next.indexOf(code);
            if (at >= 0)
                next.splice(at, 1);
            else
                next.push(code);
            page.selected = next;
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Pain points continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => {
            page.flow.choosePainPoints(page.selected);
            page.advance();
        })
    }
}
