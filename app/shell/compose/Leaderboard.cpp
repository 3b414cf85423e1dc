/*
 * Builds the leaderboard, exposes its screen services to QML and ties the data store to its board
 * manager. The object lives on the heap, so its members keep their addresses when ownership moves
 * to the caller.
 */
#include "app/shell/compose/Leaderboard.h"
#include "app/leaderboard/compose/LeaderboardCompose.h"
#include "app/shell/services/QmlSingletons.h"

namespace vexlo::compose {

std::unique_ptr<Leaderboard> makeLeaderboard(PlatformServices& platform, Scene& scene, const ui::Colors& colors,
                                             Steps& steps, SearchIndexing& search)
{
    auto leaderboard =
        std::make_unique<Leaderboard>(platform.widgetCenter, scene.toasts, colors, steps.dataStore, search);
    shell::exposeToQml(leaderboard->screens);
    leaderboard::composeLeaderboard(steps.dataStore, leaderboard->trodboard);
    return leaderboard;
}

} // namespace vexlo::compose
