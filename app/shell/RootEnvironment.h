#pragma once

#include <QString>

#include <functional>

namespace vexlo {

class DataStore;
class LaunchProcedures;
class NavigationManager;
class ShellServices;
class SignificantTimeChange;

/// What the root view's and the tab container's controllers work with. The composition root installs it once,
/// before the first QML is loaded; view tests install their own.
struct RootEnvironment
{
    LaunchProcedures* procedures = nullptr;
    NavigationManager* navigation = nullptr;
    ShellServices* services = nullptr;
    DataStore* dataStore = nullptr;
    SignificantTimeChange* timeChange = nullptr;
    /// Shows the success toast with this title.
    std::function<void(const QString&)> showSuccessToast;

    static void install(const RootEnvironment& environment);
    /// The installed environment; a programming error before `install`.
    static const RootEnvironment& current();
};

} // namespace vexlo
