#pragma once

#include "app/leaderboard/board/TrodboardManager.h"
#include "app/searchindex/SpotlightEntityIndex.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/services/JoinedGroupsBoardList.h"
#include "app/shell/services/ShellServices.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/searchindex/FtsSearchIndex.h"

#include <memory>

namespace vexlo::compose {

/// The system search index of workouts and boards: its file in the app-group container, the boards from the
/// joined-groups cache, and the upkeep that follows the workout database. The launch delegate installs it, the
/// leaderboard has it re-index the boards.
struct SearchIndexing final : SearchIndex, leaderboard::BoardSearchIndex
{
    explicit SearchIndexing(WorkoutRepository& workouts) : spotlight(workouts, boards, index) {}
    void install() override { spotlight.install(); }
    void reindexBoards() override { spotlight.reindexTrodboards(); }

    searchindex::FtsSearchIndex index{searchindex::FtsSearchIndex::defaultPath(),
                                      searchindex::FtsSearchIndex::Access::write};
    shell::JoinedGroupsBoardList boards;
    searchindex::SpotlightEntityIndex spotlight;
};

std::unique_ptr<SearchIndexing> makeSearchIndexing(Steps& steps);

} // namespace vexlo::compose
