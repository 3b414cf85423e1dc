/*
 * Binds the search state's callbacks to the parser, the repository and the system version, so that
 * the state can call them without knowing where they come from.
 */
#include "app/workouts/search/WorkoutSearchDependencies.h"

#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/SystemVersion.h"

namespace vexlo {

WorkoutSearchState::Dependencies workoutSearchDependencies(WorkoutRepository& repository, WorkoutSearchParser& parser)
{
    WorkoutSearchState::Dependencies dependencies;
    // Captures the parser by reference; the completion is moved on to it.
    dependencies.parse = [&parser](const QString& text,
                                   std::function<void(std::optional<WorkoutSearchQuery>)> completion) {
        parser.parse(text, std::move(completion));
    };
    dependencies.distinctWorkoutTypes = [&repository] { return repository.distinctWorkoutTypes(); };
    dependencies.search = [&repository](const WorkoutSearchQuery& query) { return repository.search(query); };
    // Search is reported as unavailable below system version 27.
    dependencies.isSearchAvailable = [] { return SystemVersion::isAtLeast(27); };
    return dependencies;
}

} // namespace vexlo
