#pragma once
// What the app lock shields, as the app writes it, followed as it changes: the named stores of shields (files of one
// directory) and the lock's two switches in the app's settings suite.
#include "platform/core/Timer.h"
#include "platform/screentime/ShieldEnforcer.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <chrono>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::screentime {

class LockStateFollower : public QObject
{
    Q_OBJECT
public:
    /// The settings keys of the lock's switches, as the app writes them.
    static constexpr auto enabledKey = "appLockEnabled";
    static constexpr auto unlockedTodayKey = "appLockUnlockedToday";
    /// The stores are read again this often whatever the watcher says, in case a change slipped past it.
    static constexpr std::chrono::seconds safetyInterval{2};

    /// Follows every store in `storeDirectory` (the app-group container's "ManagedSettings") and the switches in
    /// `settings` (the suite the app keeps its settings in).
    LockStateFollower(QString storeDirectory, DefaultsSuite& settings, QObject* parent = nullptr);

    LockState state() const { return state_; }

Q_SIGNALS:
    /// The state differs from the one before.
    void stateChanged();

private:
    void reread();
    void watch();
    LockState read() const;

    QString storeDirectory_;
    DefaultsSuite& settings_;
    QFileSystemWatcher watcher_;
    Timer safetyNet_;
    LockState state_;
};

} // namespace vexlo::screentime
