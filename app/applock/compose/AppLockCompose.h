#pragma once
// The app lock's wiring: the lock follows its two switches as they change (written here or from outside), and the
// session's screen-time service, which keeps the shields over locked windows, runs whenever the lock shields.
#include <QString>

namespace vexlo {
class DataStore;
class SettingsManager;
} // namespace vexlo

namespace vexlo::applock {

class AppLockManager;

/// The service of the session that covers locked windows, as the app lock needs it.
class ShieldService
{
public:
    virtual ~ShieldService() = default;
    /// Starts the service unless it runs already.
    virtual void ensureRunning() = 0;
};

/// The screen-time service program, started where it can cover windows (an X11 session).
class ScreenTimeServiceStarter final : public ShieldService
{
public:
    /// `program` is the service's path (empty: none was found); `canCover` is false outside an X11 session, where
    /// the lock is kept and shown but no window is covered.
    ScreenTimeServiceStarter(QString program, bool canCover);
    void ensureRunning() override;

private:
    QString program_;
    bool canCover_;
    bool toldCannotCover_ = false;
};

/// Wires `lock` to `settings` (its switches) and to `service` (started now if the lock is on, and each time the
/// shields change).
void composeAppLock(SettingsManager& settings, AppLockManager& lock, ShieldService& service);

/// While the lock is on, each refresh of today's steps by `store` reaches `lock`, which opens once the goal is
/// walked.
void composeAppLockSteps(DataStore& store, AppLockManager& lock);

} // namespace vexlo::applock
