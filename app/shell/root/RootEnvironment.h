#pragma once

#include <QObject>
#include <QString>

#include <utility>

namespace vexlo {

class DataStore;
class LaunchProcedures;
class NavigationManager;
class OnboardingServices;
class PermissionPromptController;
class SettingsManager;
struct ShellServices;
class SignificantTimeChange;
class StoreRepairNotice;
class TrodboardBoardSelector;
namespace backend {
class AccountSignInController;
}
namespace ui {
class Platform;
}

/// The persistent success toast of the root view.
class SuccessToasts
{
public:
    virtual ~SuccessToasts() = default;
    virtual void showSuccess(const QString& title) = 0;
};

/// What the root view's and the tab container's controllers work with.
struct RootCollaborators
{
    LaunchProcedures* procedures = nullptr;
    NavigationManager* navigation = nullptr;
    ShellServices* services = nullptr;
    DataStore* dataStore = nullptr;
    SignificantTimeChange* timeChange = nullptr;
    /// Where the root view shows its success toast; none shows none.
    SuccessToasts* successToasts = nullptr;
    /// Selects the board a link names before the home tab's leaderboard sheet opens; none opens it as it is.
    TrodboardBoardSelector* boardSelector = nullptr;
    /// The running version's release notes exist: only then has the What's New sheet anything to show.
    bool hasReleaseNotes = false;
    /// The settings as views observe them; the root view follows the onboarding flag.
    SettingsManager* settings = nullptr;
    /// The platform account's sign-in, whose sheet the root view shows over everything; none shows none.
    backend::AccountSignInController* accountSignIn = nullptr;
    /// The tabs follow a change of the system version it announces; none announces none.
    const ui::Platform* platform = nullptr;
    /// What the root view tells once about damaged stores set aside at launch; none tells nothing.
    StoreRepairNotice* repairNotice = nullptr;
    /// What the onboarding flow and the attribution question ask of the managers.
    OnboardingServices* onboarding = nullptr;
    /// The desktop's permission questions, which wait while the repair alert is up (and it for them); none waits.
    PermissionPromptController* permissionPrompt = nullptr;
};

/// The root view's collaborators. The composition root builds it and installs it as the Vexlo.Managers singleton
/// `RootEnvironment`; the root view hands it to the controllers it makes. View tests build their own.
class RootEnvironment : public QObject, public RootCollaborators
{
    Q_OBJECT

public:
    explicit RootEnvironment(RootCollaborators collaborators, QObject* parent = nullptr)
        : QObject(parent), RootCollaborators(collaborators)
    {
    }
};

} // namespace vexlo
