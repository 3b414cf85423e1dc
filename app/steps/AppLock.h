#pragma once

#include <QtGlobal>

namespace vexlo {

/// The app lock that opens once the day's step goal is walked.
class AppLock
{
public:
    virtual ~AppLock() = default;
    virtual void resetDailyUnlock() = 0;
    /// Today's steps against the goal.
    virtual void update(qint64 steps, qint64 goal) = 0;
};

/// No app lock in this build.
class NoAppLock final : public AppLock
{
public:
    void resetDailyUnlock() override {}
    void update(qint64, qint64) override {}
};

} // namespace vexlo
