pragma ComponentBehavior: Bound
// The attribution question, raised once by the launch prompt check; its Submit lowers it.
import QtQuick
import Vexlo.Onboarding

FullScreenCover {
    id: cover

    property OnboardingServices services: null

    signal advance

    Loader {
        anchors.fill: parent
        // A fresh question each time the cover rises; none while it is down.
        active: cover.open
        sourceComponent: OnboardingAttributionView {
            services: cover.services
            onAdvance: cover.advance()
        }
    }
}
