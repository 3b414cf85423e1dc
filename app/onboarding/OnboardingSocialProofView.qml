// "Loved by walkers": the showcase and the reviews on a black page that scrolls above Continue.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

Rectangle {
    id: page
    objectName: "onboardingSocialProof"

    required property OnboardingFlow flow
    readonly property real contentWidth: width >= 700 ? Math.min(480, width) : width
    property bool leaving: false

    signal advance

    color: "black"

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.bottom: bar.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.contentWidth
        contentHeight: content.height + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            y: 16
            width: scroller.width
            spacing: 16

            OnboardingHeader {
                x: 16
                width: parent.width - 32
                titleColor: "white"
                subtitleColor: Qt.rgba(1, 1, 1, 0.7)
                //: Social proof screen title
                title: qsTr("Loved by walkers")
                //: Social proof screen subtitle
                subtitle: qsTr("Designed with care, down to every detail")
            }
            FeaturedView {
                x: 16
                width: parent.width - 32
                showsHeader: false
            }
            ReviewsView {
                width: parent.width
            }
        }
    }

    OnboardingButton {
        id: bar
        objectName: "onboardingContinue"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.contentWidth - 32
        //: Social proof continue button
        text: qsTr("Continue")
        onClicked: {
            if (page.leaving)
                return;
            page.leaving = true;
            page.advance();
        }
    }

    Component.onCompleted: flow.screenViewed("social_proof")
}
