// The root view: the onboarding flow until it is finished, then the tab container with the launch presentations.
import QtQuick
import Vexlo.Activities
import Vexlo.Managers
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Shell
import Vexlo.Photos
import Vexlo.Reminders

Rectangle {
    id: root
    objectName: "contentView"
    color: Colors.appBackground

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

        // Nothing of these is up on the first frame: they are made once it is on screen.
        FirstFrameGate {
            id: firstFrame
        }

        // The presentations read the root's ids from their own component.
        // qmllint disable unqualified
        Loader {
            objectName: "rootPresentations"
            anchors.fill: parent
            active: firstFrame.open
            sourceComponent: Component {
                Item {
                    // A running workout's live activity, over the tabs and under the sheets; the workout's own screen
                    // shows the same numbers.
                    LiveActivityBanner {
                        id: liveBanner
                        objectName: "liveActivityBanner"
                        anchors.fill: parent
                        visible: !(main.item instanceof MainTabView
                                   && (main.item as MainTabView).controller.hidesLiveActivityBanner)
                        center: LiveActivities
                        topInset: 8
                        enabled: Presentation.frontmost
                    }

                    // The presentations of the root view. Each is a layer of the window's presentation stack: the last one
                    // presented is on top and alone takes input, whatever order they are declared in, and the faces take
                    // none while any is up.
                    WhatsNewSheet {
                        contentName: "whatsNewSheet"
                        open: rootController.showWhatsNew
                        onDismissed: rootController.showWhatsNew = false
                    }

                    AttributionCover {
                        contentName: "attributionCover"
                        services: rootController.onboarding
                        open: rootController.showAttribution
                        onAdvance: rootController.showAttribution = false
                    }

                    HealthAccessSheet {}

                    HealthAccessSettingsSheet {}

                    PermissionAlert {}

                    StoreRepairAlert {
                        controller: rootController
                    }

                    PhotoAccessSheet {}

                    // A reminder the coach wrote, opened from its card; and the reminders store's access question.
                    ReminderSheet {}

                    ReminderAccessSheet {}

                    // The platform account's sheet while a sign-in asks for an account.
                    AccountSignInHost {
                        anchors.fill: parent
                        controller: rootController.accountSignIn
                    }

                    // Toasts come in under the banner, not over it.
                    Binding {
                        target: ToastWindowManager
                        property: "topInset"
                        value: liveBanner.visible && liveBanner.shown ? liveBanner.occupiedHeight : 0
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
