// The root view's presentations and the live activity banner, over both faces. The root makes them once its first
// frame is on screen, by address, so that neither their types nor their objects hold that frame back.
import QtQuick
import Vexlo.Activities
import Vexlo.Managers
import Vexlo.UI
import Vexlo.Presentation
import Vexlo.Shell
import Vexlo.Photos
import Vexlo.Reminders

Item {
    id: root

    required property ContentViewController controller
    /// The tab container while it is made (its controller says when the banner steps aside), else null.
    property QtObject tabs: null

    // A running workout's live activity, over the tabs and under the sheets; the workout's own screen
    // shows the same numbers.
    LiveActivityBanner {
        id: liveBanner
        objectName: "liveActivityBanner"
        anchors.fill: parent
        visible: !(root.tabs instanceof MainTabView && (root.tabs as MainTabView).controller.hidesLiveActivityBanner)
        center: LiveActivities
        topInset: 8
        enabled: Presentation.frontmost
    }

    // The presentations of the root view. Each is a layer of the window's presentation stack: the last one
    // presented is on top and alone takes input, whatever order they are declared in, and the faces take
    // none while any is up.
    WhatsNewSheet {
        contentName: "whatsNewSheet"
        open: root.controller.showWhatsNew
        onDismissed: root.controller.showWhatsNew = false
    }

    AttributionCover {
        contentName: "attributionCover"
        services: root.controller.onboarding
        open: root.controller.showAttribution
        onPresented: root.controller.attributionPresented()
        onAdvance: root.controller.showAttribution = false
    }

    HealthAccessSheet {}

    HealthAccessSettingsSheet {}

    PermissionAlert {}

    StoreRepairAlert {
        controller: root.controller
    }

    PhotoAccessSheet {}

    // A reminder the coach wrote, opened from its card; and the reminders store's access question.
    ReminderSheet {}

    ReminderAccessSheet {}

    // The platform account's sheet while a sign-in asks for an account.
    AccountSignInHost {
        anchors.fill: parent
        controller: root.controller.accountSignIn
    }

    // Toasts come in under the banner, not over it.
    Binding {
        target: ToastWindowManager
        property: "topInset"
        value: liveBanner.visible && liveBanner.shown ? liveBanner.occupiedHeight : 0
    }
}
