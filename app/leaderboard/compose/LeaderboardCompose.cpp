#include "app/leaderboard/compose/LeaderboardCompose.h"

#include "app/leaderboard/TrodboardManager.h"
#include "app/steps/DataStore.h"

namespace vexlo::leaderboard {

void composeLeaderboard(DataStore& store, TrodboardManager& board)
{
    QObject::connect(&store, &DataStore::daysMerged, &board,
                     [&board](const QList<StepDailyRecord>& days) { board.syncDailySteps(days, {}); });
}

} // namespace vexlo::leaderboard
