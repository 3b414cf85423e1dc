#pragma once

#include "app/steps/StepDailyRecord.h"

#include <QList>

#include <functional>

namespace vexlo {

/// The leaderboard's copy of the day totals and its widgets.
class LeaderboardSync
{
public:
    using Done = std::function<void()>;
    virtual ~LeaderboardSync() = default;
    /// Uploads the day totals; `done` runs when the upload has ended either way.
    virtual void uploadDailySteps(const QList<StepDailyRecord>& records, Done done) = 0;
    virtual void refreshWidgets(Done done) = 0;
};

/// No leaderboard sync in this build: each call completes at once.
class NoLeaderboardSync final : public LeaderboardSync
{
public:
    void uploadDailySteps(const QList<StepDailyRecord>&, Done done) override { done(); }
    void refreshWidgets(Done done) override { done(); }
};

} // namespace vexlo
