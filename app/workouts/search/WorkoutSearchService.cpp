/*
 * Forwards each call to the parser or the repository and keeps no results of its own. Both are
 * held by reference, so they must outlive this object.
 */
#include "app/workouts/search/WorkoutSearchService.h"

#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/ui/SystemVersion.h"

namespace vexlo {

void RepositoryWorkoutSearch::parse(const QString& text, ParseCompletion completion)
{
    parser_.parse(text, completion);
}

QStringList RepositoryWorkoutSearch::distinctWorkoutTypes() const
{
    return repository_.distinctWorkoutTypes();
}

QList<WorkoutData> RepositoryWorkoutSearch::search(const WorkoutSearchQuery& query, int offset, int count) const
{
    return repository_.search(query, offset, count);
}

// Looks at the system version alone; whether a model can serve is found out during parse.
bool RepositoryWorkoutSearch::isSearchAvailable() const
{
    return SystemVersion::isAtLeast(27);
}

} // namespace vexlo
