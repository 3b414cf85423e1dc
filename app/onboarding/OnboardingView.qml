pragma ComponentBehavior: Bound
// The onboarding flow: twelve screens in a fixed order, a thin progress bar above all but the first, and the
// next screen pushed in from the trailing edge whenever one moves on. The last one ends the onboarding.
import QtQuick
import Vexlo.UI
import Vexlo.Onboarding

Rectangle {
    id: root
    objectName: "onboardingView"

    required property OnboardingServices services
    required property QtObject settings
    readonly property OnboardingFlow flow: flowObject
    property Item screen: null
    property OnboardingPushSlot currentSlot: null

    color: flowObject.stepName === "socialProof" ? "black" : Colors.appBackground
    Behavior on color { ColorAnimation { duration: 300 } }

    OnboardingFlow {
        id: flowObject
        services: root.services
        settings: root.settings
        onCurrentStepChanged: root.show(true)
    }

    OnboardingProgressBar {
        id: progressBar
        objectName: "onboardingProgress"
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: (root.width >= 700 ? Math.min(480, root.width) : root.width) - 32
        visible: flowObject.currentStep > 0
        progress: flowObject.progress
    }

    Item {
        id: stage
        anchors.top: progressBar.visible ? progressBar.bottom : parent.top
        anchors.topMargin: progressBar.visible ? 4 : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    readonly property list<Component> screens: [
        Component { OnboardingWelcomeView { flow: flowObject; headline: flowObject.drawHeadline() } },
        Component { OnboardingPrimaryGoalView { flow: flowObject } },
        Component { OnboardingActivityLevelView { flow: flowObject } },
        Component { OnboardingPainPointsView { flow: flowObject } },
        Component { OnboardingPersonalisedSolutionView { flow: flowObject } },
        Component { OnboardingSocialProofView { flow: flowObject } },
        Component { OnboardingHealthKitPrimerView { services: root.services } },
        Component { OnboardingActivitySnapshotView { services: root.services; settings: root.settings } },
        Component { OnboardingGoalView { flow: flowObject } },
        Component { OnboardingTrodboardView { flow: flowObject; services: root.services } },
        Component { OnboardingAppLockView { flow: flowObject } },
        Component { OnboardingNotificationPrimerView { services: root.services; settings: root.settings } }
    ]

    Component {
        id: slotComponent
        OnboardingPushSlot {}
    }

    function show(animated) {
        const leaving = currentSlot;
        const slot = slotComponent.createObject(stage, { width: stage.width, height: stage.height, phase: animated ? 1 : 0 }) as OnboardingPushSlot;
        const next = screens[flowObject.currentStep].createObject(slot.body);
        next.anchors.fill = slot.body;
        const last = flowObject.currentStep === screens.length - 1;
        next.advance.connect(last ? flowObject.completeOnboarding : flowObject.advance);
        screen = next;
        currentSlot = slot;
        slot.phase = 0;
        if (leaving)
            leaving.leave();
    }

    Component.onCompleted: show(false)
}
