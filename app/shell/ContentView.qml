// The root view: the onboarding flow until it is finished, then the tab container with the launch presentations.
import QtQuick
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Shell

Rectangle {
    id: root
    objectName: "contentView"
    color: Colors.appBackground

    readonly property ContentViewController controller: rootController

    ContentViewController {
        id: rootController
    }

    // Everything inside reads the size of the whole space the root view is given.
    ContainerLayoutReader {
        objectName: "containerLayoutReader"
        anchors.fill: parent

        // The two faces swap with a scale to 0.95 and a fade; the one that leaves stays until it has faded out.
        FaceLoader {
            id: onboarding
            objectName: "onboardingFace"
            shown: !rootController.hasCompletedOnboarding
            sourceComponent: OnboardingView {}
        }

        FaceLoader {
            id: main
            objectName: "mainFace"
            shown: rootController.hasCompletedOnboarding
            sourceComponent: MainTabView {}
            // Each time the tab container is shown: at launch and right after onboarding ends.
            onLoaded: rootController.startupTask(item)
        }

        WhatsNewSheet {
            objectName: "whatsNewSheet"
            open: rootController.showWhatsNew
            onDismissed: rootController.showWhatsNew = false
        }

        AttributionCover {
            objectName: "attributionCover"
            open: rootController.showAttribution
            onAdvance: rootController.showAttribution = false
        }

        PermissionAlert {}
    }

    Connections {
        target: onboarding.item
        ignoreUnknownSignals: true
        function onFinished() {
            rootController.finishOnboarding();
        }
    }
}
