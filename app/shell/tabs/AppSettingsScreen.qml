// The settings screen with the account's card and sheets, on the app's managers.
import QtQuick
import Vexlo.AppLock
import Vexlo.Managers
import Vexlo.Preferences
import Vexlo.Profile

SettingsView {
    services: SettingsScreenServices
    settings: SettingsManager
    selectedDate: DataStore.selectedDate
    appLockSheet: Component {
        AppLockSettingsView {
            manager: AppLockManager
            settings: SettingsManager
        }
    }
    profileCard: Component {
        ProfileCardView {
            profileManager: Profile
        }
    }
    profileEditorSheet: Component {
        ProfileEditorView {
            profileManager: Profile
        }
    }
    featureRequestSheet: Component {
        AllFeatureRequestsView {
            board: FeedbackBoard
            profileManager: Profile
            onReviewRequested: SettingsScreenServices.openExternal(FeedbackBoard.reviewPage)
        }
    }
    appIconSheet: Component {
        AppIconSelectorView {
            switcher: AppIcons
        }
    }
}
