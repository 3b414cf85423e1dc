#pragma once
// How the leaderboard follows the stores around it, wired once by the composition root.

namespace vexlo {
class DataStore;
}

namespace vexlo::leaderboard {

class TrodboardManager;

/// Every merge of the data store's days (missing days fetched, today loaded, a re-sync) goes up as the day
/// upload, whether or not a leaderboard screen was ever opened; the store never waits for it.
void composeLeaderboard(DataStore& store, TrodboardManager& board);

} // namespace vexlo::leaderboard
