#include "app/leaderboard/compose/LeaderboardCompose.h"

#include "app/leaderboard/board/TrodboardManager.h"
#include "app/steps/DataStore.h"

#include <memory>

namespace vexlo::leaderboard {

namespace {

/// The store's days on their way to the board. The manager runs one upload at a time and drops the records of a
/// call made meanwhile; days merged during an upload go up once it has ended, as the store holds them then, so
/// that steps counted while one upload ran do not wait for the next step to reach the board.
struct DaysToBoard
{
    DataStore& store;
    TrodboardManager& board;
    bool followUpAsked = false;
};

void upload(const std::shared_ptr<DaysToBoard>& days, const QList<StepDailyRecord>& records)
{
    if (!days->board.isSyncing()) {
        days->board.syncDailySteps(records, {});
        return;
    }
    if (std::exchange(days->followUpAsked, true))
        return;
    // Asked while an upload runs, the manager answers when that one has ended.
    days->board.syncDailySteps(records, [weak = std::weak_ptr<DaysToBoard>(days)] {
        const auto following = weak.lock();
        if (!following)
            return;
        following->followUpAsked = false;
        upload(following, following->store.stepDailyRecords());
    });
}

} // namespace

void composeLeaderboard(DataStore& store, TrodboardManager& board)
{
    auto days = std::make_shared<DaysToBoard>(DaysToBoard{store, board});
    QObject::connect(&store, &DataStore::daysMerged, &board,
                     [days](const QList<StepDailyRecord>& records) { upload(days, records); });
}

} // namespace vexlo::leaderboard
