// The root view's presentations and the live activity banner, over both faces. The root makes them once its first
// frame is on screen, by address, so that neither their types nor their objects hold that frame back. Each
// presentation is made, with its types, the first time it is wanted, and kept: most starts show none of them.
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

    // A presentation made while wanted still comes in as each later time: a sheet holds its rise until it is
    // complete, an alert fades in.
    component Wanted: WantedLoader {
        anchors.fill: parent
    }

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
    // presented is on top and alone takes input, whatever order they are declared or made in, and the faces
    // take none while any is up.
    Wanted {
        id: whatsNew
        objectName: "whatsNewSlot"
        wanted: root.controller.showWhatsNew
        address: "qrc:/qt/qml/Vexlo/Shell/WhatsNewSheet.qml"
        initial: ({ contentName: "whatsNewSheet" })
    }
    // Bound once made, so that the sheet is made closed and then rises.
    Binding {
        target: whatsNew.item
        property: "open"
        value: root.controller.showWhatsNew
        when: whatsNew.item !== null
    }
    Connections {
        target: whatsNew.item
        function onDismissed() {
            root.controller.showWhatsNew = false;
        }
    }

    Wanted {
        id: attribution
        objectName: "attributionSlot"
        wanted: root.controller.showAttribution
        address: "qrc:/qt/qml/Vexlo/Shell/AttributionCover.qml"
        initial: ({ contentName: "attributionCover" })
    }
    Binding {
        target: attribution.item
        property: "services"
        value: root.controller.onboarding
        when: attribution.item !== null
    }
    Binding {
        target: attribution.item
        property: "open"
        value: root.controller.showAttribution
        when: attribution.item !== null
    }
    Connections {
        target: attribution.item
        function onPresented() {
            root.controller.attributionPresented();
        }
        function onAdvance() {
            root.controller.showAttribution = false;
        }
    }

    Wanted {
        objectName: "healthAccessSlot"
        wanted: HealthAccess.isShown
        address: "qrc:/qt/qml/Vexlo/Shell/HealthAccessSheet.qml"
    }

    Wanted {
        objectName: "healthSettingsSlot"
        wanted: HealthAccessSettings.isShown
        address: "qrc:/qt/qml/Vexlo/Shell/HealthAccessSettingsSheet.qml"
    }

    Wanted {
        objectName: "permissionSlot"
        wanted: PermissionPrompt.isAsking
        address: "qrc:/qt/qml/Vexlo/Shell/PermissionAlert.qml"
    }

    Wanted {
        objectName: "storeRepairSlot"
        wanted: root.controller.showsRepairNotice
        address: "qrc:/qt/qml/Vexlo/Shell/StoreRepairAlert.qml"
        initial: ({ controller: root.controller })
    }

    Wanted {
        objectName: "photoAccessSlot"
        wanted: PhotoAccess.isShown
        address: "qrc:/qt/qml/Vexlo/Photos/PhotoAccessSheet.qml"
    }

    // A reminder the coach wrote, opened from its card; and the reminders store's access question.
    Wanted {
        objectName: "reminderSlot"
        wanted: ReminderDetails.isShown
        address: "qrc:/qt/qml/Vexlo/Reminders/ReminderSheet.qml"
    }

    Wanted {
        objectName: "reminderAccessSlot"
        wanted: ReminderAccess.isShown
        address: "qrc:/qt/qml/Vexlo/Reminders/ReminderAccessSheet.qml"
    }

    // The platform account's sheet while a sign-in asks for an account; none where the composition root
    // installed no sign-in.
    Wanted {
        objectName: "accountSignInSlot"
        wanted: root.controller.accountSignIn !== null && root.controller.accountSignIn.presented
        address: "qrc:/qt/qml/Vexlo/Shell/AccountSignInHost.qml"
        initial: ({ controller: root.controller.accountSignIn })
    }

    // Toasts come in under the banner, not over it.
    Binding {
        target: ToastWindowManager
        property: "topInset"
        value: liveBanner.visible && liveBanner.shown ? liveBanner.occupiedHeight : 0
    }
}
