// The root view: the onboarding flow until it is finished, then the tab container with the launch presentations.
import QtQuick
import Vexlo.Managers
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Shell

Rectangle {
    id: root
    objectName: "contentView"
    // Not drawn while the onboarding flow, opaque, covers the whole window: each pixel is filled once a frame.
    color: onboarding.covers ? "transparent" : Colors.appBackground

    readonly property ContentViewController controller: rootController

    ContentViewController {
        id: rootController
        environment: RootEnvironment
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
            readonly property bool covers: shown && opacity === 1 && scale === 1 && !main.visible
            // Under a presentation the faces take no touch, not even the pointer handlers'.
            enabled: Presentation.frontmost
            // A new flow each time the face is made, with the services the controller hands it.
            Component.onCompleted: setSource("qrc:/qt/qml/Vexlo/Onboarding/OnboardingView.qml", {
                services: rootController.onboarding,
                settings: rootController.settings
            })
        }

        FaceLoader {
            id: main
            objectName: "mainFace"
            shown: rootController.hasCompletedOnboarding
            enabled: Presentation.frontmost
            // By address, as the onboarding face: a start on one face neither compiles nor makes the other.
            source: "qrc:/qt/qml/Vexlo/Shell/MainTabView.qml"
            // Each time the tab container is shown: at launch and right after onboarding ends.
            onLoaded: rootController.startupTask(item)
        }

        FirstFrameGate {
            id: firstFrame
        }

        // Nothing of these is up on the first frame: they are made once it is on screen.
        Loader {
            id: presentations
            objectName: "rootPresentations"
            anchors.fill: parent
            active: firstFrame.open
            Component.onCompleted: setSource("qrc:/qt/qml/Vexlo/Shell/RootPresentations.qml",
                                             { controller: rootController })
        }
        Binding {
            target: presentations.item
            property: "tabs"
            value: main.item
            when: presentations.status === Loader.Ready
        }
    }
}
