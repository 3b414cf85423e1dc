#pragma once

#include "app/steps/StepDailyRecord.h"

#include <QList>

#include <functional>

namespace vexlo {

/// The leaderboard's copy of the day totals and its widgets, as the launch and the background refresh hand them
/// over (the data store announces its merged days instead: `DataStore::daysMerged`).
class LeaderboardSync
{
public:
    using Done = std::function<void()>;
    virtual ~LeaderboardSync() = default;
    /// Uploads the signed-in user's recent day totals from `records`; `done` runs when the upload has ended either
    /// way (with a running one, when that one ends).
    virtual void syncDailySteps(const QList<StepDailyRecord>& records, Done done) = 0;
    /// Rebuilds the ranking widget's snapshots that are out of date and reloads the widget.
    virtual void refreshWidgetSnapshots(Done done) = 0;
};

} // namespace vexlo
