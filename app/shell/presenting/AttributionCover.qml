pragma ComponentBehavior: Bound
// The attribution question, raised once by the launch prompt check; its Submit lowers it. It says when the
// question is up, so the prompt counts as handled only once it was seen.
import QtQuick
import Vexlo.Onboarding
import Vexlo.Presentation

FullScreenCover {
    id: cover

    property OnboardingServices services: null

    signal advance
    /// The question is on screen, all the way up.
    signal presented

    readonly property bool questionShown: open && shown >= 1 && question.status === Loader.Ready
    onQuestionShownChanged: if (questionShown)
        cover.presented()

    // A fresh question each time the cover rises; none while it is down. Qt 6.4's Loader refuses the components
    // of a bound file: the screen loader makes them.
    ScreenLoader {
        id: question
        anchors.fill: parent
        active: cover.open
        sourceComponent: OnboardingAttributionView {
            services: cover.services
            onAdvance: cover.advance()
        }
        // A question that cannot be made does not hold the window: the cover goes, to be raised at a later start.
        onStatusChanged: if (status === Loader.Error)
            cover.advance()
    }
}
