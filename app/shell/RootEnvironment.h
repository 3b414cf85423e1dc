#pragma once

#include "app/foundation/SharedInstance.h"

#include <QString>

#include <utility>

namespace vexlo {

class DataStore;
class LaunchProcedures;
class NavigationManager;
struct ShellServices;
class SignificantTimeChange;
class TrodboardBoardSelector;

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
};

/// The root view's collaborators for as long as this lives. QML creates the controllers, so they find it through
/// `current()`: the composition root builds one before the first QML is loaded; view tests build their own.
class RootEnvironment : public RootCollaborators
{
public:
    explicit RootEnvironment(RootCollaborators collaborators) : RootCollaborators(collaborators) {}

    /// The newest environment that lives; a programming error while there is none.
    static const RootEnvironment& current();

private:
    const SharedInstance<RootEnvironment> sharedInstance_{*this};
};

} // namespace vexlo
