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

} // namespace vexlo
