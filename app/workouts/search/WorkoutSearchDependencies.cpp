#include "app/workouts/search/WorkoutSearchDependencies.h"

#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/SystemVersion.h"

namespace vexlo {

WorkoutSearchState::Dependencies liveWorkoutSearchDependencies()
{
    WorkoutSearchState::Dependencies dependencies;
    dependencies.parse = [](const QString& text, std::function<void(std::optional<WorkoutSearchQuery>)> completion) {
        WorkoutSearchParser::shared().parse(text, std::move(completion));
    };
    dependencies.distinctWorkoutTypes = [] { return WorkoutRepository::shared().distinctWorkoutTypes(); };
    dependencies.search = [](const WorkoutSearchQuery& query) { return WorkoutRepository::shared().search(query); };
    dependencies.isSearchAvailable = [] { return SystemVersion::isAtLeast(27); };
    return dependencies;
}

} // namespace vexlo
