#include "app/history/HistoryWorkouts.h"

#include "app/workouts/store/WorkoutRepository.h"

namespace vexlo::history {

QList<WorkoutData> RepositoryHistoryWorkouts::workouts(const QDateTime& from, const QDateTime& to) const
{
    return repository_.workouts(from, to);
}

} // namespace vexlo::history
