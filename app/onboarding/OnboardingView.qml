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

    // A screen that paints the whole page itself (the welcome screen's glow field) has no backdrop drawn under it:
    // on a software renderer a hidden full-window pass costs about as much as a seen one.
    readonly property bool screenPaintsPage: screens[flowObject.currentStep].paintsPage === true
    color: screenPaintsPage ? "transparent"
        : flowObject.step === OnboardingSteps.SocialProof ? "black" : Colors.appBackground
    // From one backdrop colour to another; the backdrop comes and goes under a whole-page screen at once.
    Behavior on color {
        enabled: root.color.a > 0 && targetValue !== undefined && targetValue.a > 0
        ColorAnimation { duration: 300 }
    }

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

    // By address, with the inputs each takes: a screen's types are compiled when it first shows, not all twelve
    // before the first frame.
    readonly property var screens: [
        { file: "OnboardingWelcomeView.qml", inputs: ["flow", "headline"], paintsPage: true },
        { file: "OnboardingPrimaryGoalView.qml", inputs: ["flow"] },
        { file: "OnboardingActivityLevelView.qml", inputs: ["flow"] },
        { file: "OnboardingPainPointsView.qml", inputs: ["flow"] },
        { file: "OnboardingPersonalisedSolutionView.qml", inputs: ["flow"] },
        { file: "OnboardingSocialProofView.qml", inputs: ["flow"] },
        { file: "OnboardingHealthKitPrimerView.qml", inputs: ["services"] },
        { file: "OnboardingActivitySnapshotView.qml", inputs: ["services", "settings"] },
        { file: "OnboardingGoalView.qml", inputs: ["flow"] },
        { file: "OnboardingTrodboardView.qml", inputs: ["flow", "services"] },
        { file: "OnboardingAppLockView.qml", inputs: ["flow"] },
        { file: "OnboardingNotificationPrimerView.qml", inputs: ["services", "settings"] }
    ]

    function makeScreen(step, parent) {
        const values = { flow: flowObject, services: root.services, settings: root.settings }
        const properties = {}
        for (const input of screens[step].inputs)
            properties[input] = input === "headline" ? flowObject.drawHeadline() : values[input]
        const component = Qt.createComponent(screens[step].file)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        return component.createObject(parent, properties)
    }

    Component {
        id: slotComponent
        OnboardingPushSlot {}
    }

    function show(animated) {
        const leaving = currentSlot;
        const slot = slotComponent.createObject(stage, { width: stage.width, height: stage.height, phase: animated ? 1 : 0 }) as OnboardingPushSlot;
        const next = makeScreen(flowObject.currentStep, slot.body);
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
