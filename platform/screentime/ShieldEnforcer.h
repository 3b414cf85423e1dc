#pragma once
// Keeping shielded applications' windows covered on the desktop: every window of a shielded application gets a
// shield of its own for as long as the lock shields that application, whichever window is active; a shield goes
// with its window, or with the lock.
#include "platform/screentime/ScreenTime.h"
#include "platform/screentime/X11Windows.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vexlo::screentime {

/// What the app lock shields now: the applications and categories of every named store, and the lock's own
/// switches as the app keeps them (so that a switch written from outside lifts or brings back the shields at once,
/// even while the app is closed).
struct LockState
{
    QSet<QString> applications;
    QSet<QString> categories;
    /// The lock is switched on.
    bool enabled = false;
    /// The day's goal was walked and the lock is lifted until the next day.
    bool unlockedToday = false;

    bool operator==(const LockState&) const = default;
    /// Whether any application is behind the shield now.
    bool shieldsAnything() const
    {
        return enabled && !unlockedToday && !(applications.isEmpty() && categories.isEmpty());
    }
};

/// Puts a shield over one window and takes it away.
class ShieldCovers
{
public:
    virtual ~ShieldCovers() = default;
    /// Covers `window`, an application's window; covering it again changes nothing.
    virtual void cover(quint32 window, const LockableApplication& application) = 0;
    virtual void uncover(quint32 window) = 0;
};

class ShieldEnforcer
{
public:
    explicit ShieldEnforcer(ShieldCovers& covers) : covers_(covers) {}
    ~ShieldEnforcer();
    ShieldEnforcer(const ShieldEnforcer&) = delete;
    ShieldEnforcer& operator=(const ShieldEnforcer&) = delete;

    /// What can be locked: the desktop's applications, matched to windows by their class.
    void setApplications(const QList<LockableApplication>& applications);
    void setLockState(const LockState& state);
    /// The managed windows now.
    void setWindows(const QList<ClientWindow>& windows);

    /// The covered windows, each with the id of the application it belongs to.
    QHash<quint32, QString> covered() const { return covered_; }
    /// The shielded application that owns `window`, if any.
    std::optional<LockableApplication> shieldedOwner(const ClientWindow& window) const;

private:
    void apply();

    ShieldCovers& covers_;
    QList<LockableApplication> applications_;
    LockState state_;
    QList<ClientWindow> windows_;
    QHash<quint32, QString> covered_;
};

} // namespace vexlo::screentime
