#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <utility>

namespace vexlo {

class DataStore;
class LaunchProcedures;
class NavigationManager;
class SettingsManager;
class ShellServices;
class SignificantTimeChange;
class TrodboardBoardSelector;

/// What the root view's and the tab container's controllers work with.
struct RootCollaborators
{
    LaunchProcedures* procedures = nullptr;
    NavigationManager* navigation = nullptr;
    ShellServices* services = nullptr;
    DataStore* dataStore = nullptr;
    SignificantTimeChange* timeChange = nullptr;
    /// Shows the success toast with this title.
    std::function<void(const QString&)> showSuccessToast;
    /// Selects the board a link names before the home tab's leaderboard sheet opens; none opens it as it is.
    TrodboardBoardSelector* boardSelector = nullptr;
    /// The running version's release notes exist: only then has the What's New sheet anything to show.
    bool hasReleaseNotes = false;
    /// The settings as views observe them; the root view follows the onboarding flag.
    SettingsManager* settings = nullptr;
};

/// The root view's collaborators. The composition root builds it and installs it as the Vexlo.Managers singleton
/// `RootEnvironment`; the root view hands it to the controllers it makes. View tests build their own.
class RootEnvironment : public QObject, public RootCollaborators
{
    Q_OBJECT

public:
    explicit RootEnvironment(RootCollaborators collaborators, QObject* parent = nullptr)
        : QObject(parent), RootCollaborators(std::move(collaborators))
    {
    }
};

} // namespace vexlo
