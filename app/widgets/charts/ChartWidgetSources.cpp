/*
 * Adapts the shared settings suite and the workout repository to the narrow interfaces the chart
 * widgets read through. Step days are decoded afresh on each call, while workout queries are
 * passed straight on. Both adapters hold only references, so the suite and the repository must
 * outlive them.
 */
#include "app/widgets/charts/ChartWidgetSources.h"

#include "app/settings/Settings.h"
#include "app/steps/RecordCoding.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Log.h"

namespace vexlo::widgets::charts {

QList<StepDailyRecord> StoredStepDays::stepDays() const
{
    // The app writes from another process: read what it committed now, not at the next poll.
    suite_.refresh();
    RecordCoding::StepRecordList decoded = RecordCoding::decodeStepRecords(
        suite_.persistentValue(QStringLiteral("stepRecords")), Settings::stepGoal().read(suite_));
    // A decoding problem is logged but does not end the call: the records that were decoded are
    // still returned.
    if (decoded.undecodable)
        Log::line(u"Widgets", QStringLiteral("Could not read every stored step day: %1").arg(decoded.error));
    // A member of a local is not moved implicitly on return, so without the move the list would be
    // copied.
    return std::move(decoded.records);
}

QList<WorkoutSummaryRow> RepositoryWorkouts::workoutSummaries(const QDateTime& from, const QDateTime& to)
{
    return repository_.workoutSummaries(from, to);
}

std::optional<WorkoutData> RepositoryWorkouts::highlightWorkout(WorkoutHighlight highlight)
{
    switch (highlight) {
    case WorkoutHighlight::recent:
        return repository_.mostRecentWorkout();
    case WorkoutHighlight::longestDuration:
        return repository_.longestDurationWorkout();
    case WorkoutHighlight::longestDistance:
        return repository_.longestDistanceWorkout();
    case WorkoutHighlight::fastestPace:
        return repository_.fastestPaceWorkout();
    case WorkoutHighlight::mostCalories:
        return repository_.mostCaloriesWorkout();
    }
    return std::nullopt;
}

} // namespace vexlo::widgets::charts
