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
    }

    // While a sheet, cover or alert is up, the face under it takes no input. Covering it is not enough: once a
    // pointer handler up there (the sheet's drag) has seen a touch, the pointer handlers below see it too.
    readonly property bool presenting: whatsNew.visible || attribution.visible || permissionAlert.visible
                                       || healthAccess.visible || photoAccess.visible || healthSettings.visible
                                       || reminderSheet.visible || reminderAccess.visible

    // Everything inside reads the size of the whole space the root view is given.
    ContainerLayoutReader {
        objectName: "containerLayoutReader"
        anchors.fill: parent

        // The two faces swap with a scale to 0.95 and a fade; the one that leaves stays until it has faded out.
        FaceLoader {
            id: onboarding
            objectName: "onboardingFace"
            shown: !rootController.hasCompletedOnboarding
            enabled: !root.presenting
            sourceComponent: OnboardingView {}
        }

        FaceLoader {
            id: main
            objectName: "mainFace"
            shown: rootController.hasCompletedOnboarding
            enabled: !root.presenting
            sourceComponent: MainTabView {}
            // Each time the tab container is shown: at launch and right after onboarding ends.
            onLoaded: rootController.startupTask(item)
        }

        // A running workout's live activity, over the tabs and under the sheets; the workout's own screen
        // shows the same numbers.
        LiveActivityBanner {
            objectName: "liveActivityBanner"
            anchors.fill: parent
            visible: !(main.item instanceof MainTabView && (main.item as MainTabView).controller.hidesLiveActivityBanner)
            center: LiveActivities
            topInset: 8
        }

        WhatsNewSheet {
            id: whatsNew
            objectName: "whatsNewSheet"
            open: rootController.showWhatsNew
            onDismissed: rootController.showWhatsNew = false
        }

        AttributionCover {
            id: attribution
            objectName: "attributionCover"
            open: rootController.showAttribution
            onAdvance: rootController.showAttribution = false
        }

        HealthAccessSheet {
            id: healthAccess
        }

        HealthAccessSettingsSheet {
            id: healthSettings
        }

        PermissionAlert {
            id: permissionAlert
        }

        PhotoAccessSheet {
            id: photoAccess
        }

        // A reminder the coach wrote, opened from its card; and the reminders store's access question.
        ReminderSheet {
            id: reminderSheet
        }

        ReminderAccessSheet {
            id: reminderAccess
        }
    }

    Connections {
        target: onboarding.item
        ignoreUnknownSignals: true
        function onFinished() {
            rootController.finishOnboarding();
        }
    }
}
