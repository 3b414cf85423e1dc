// "Compete Daily": a preview of the step leaderboard with sample walkers that climb past each other by
// themselves; joining happens later, from the home screen.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

OnboardingPage {
    id: page
    objectName: "onboardingTrodboard"

    required property OnboardingFlow flow

    signal advance

    required property OnboardingServices services

    onViewed: {
        flow.screenViewed("trodboard");
        community.appeared();
    }

    CommunityStatsModel {
        id: community
        services: page.services
    }

    Column {
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        StyledText {
            anchors.horizontalCenter: parent.horizontalCenter
            fixedSize: 48
            text: "🏆"
        }
        OnboardingHeader {
            width: parent.width
            //: Onboarding trodboard title
            title: qsTr("Compete Daily")
        }
        LeaderboardPreview {
            objectName: "leaderboardPreview"
            width: parent.width
        }
        StyledText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: Typography.Body
            design: Typography.Rounded
            color: Colors.secondaryLabel
            //: Onboarding trodboard subtitle
            text: qsTr("See how your steps stack up against walkers worldwide. Join anytime from the home screen.")
        }
        StyledText {
            objectName: "communityStats"
            width: parent.width
            visible: text.length > 0
            horizontalAlignment: Text.AlignHCenter
            textStyle: Typography.Subheadline
            weight: Font.DemiBold
            design: Typography.Rounded
            color: Colors.accentOrange
            text: community.text
        }
    }

    bar: OnboardingButton {
        objectName: "onboardingContinue"
        width: parent.width
        //: Onboarding trodboard continue button
        text: qsTr("Continue")
        onClicked: page.leave(() => page.advance())
    }

    Component.onDestruction: stopBackdrop()
}
