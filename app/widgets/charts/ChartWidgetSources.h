#pragma once
// What the chart widget kinds read: the step days, the stored workouts and the shared settings. The widget host
// opens them on the app-group container and hands them over; tests hand fakes.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/WorkoutHighlights.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutRecords.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace vexlo {
class DefaultsSuite;
class WorkoutRepository;
} // namespace vexlo

namespace vexlo::widgets::charts {

/// The stored step days.
class StepDaySource
{
public:
    virtual ~StepDaySource() = default;
    virtual QList<StepDailyRecord> stepDays() const = 0;
};

/// The step days the app keeps under "stepRecords" in a suite; reads only, and what another process committed
/// since the last look too.
class StoredStepDays : public StepDaySource
{
public:
    explicit StoredStepDays(DefaultsSuite& suite) : suite_(suite) {}
    QList<StepDailyRecord> stepDays() const override;

private:
    DefaultsSuite& suite_;
};

/// The stored workouts, as far as the widgets ask.
class WidgetWorkoutSource
{
public:
    virtual ~WidgetWorkoutSource() = default;
    /// The workouts that start from `from` (included) to `to` (excluded).
    virtual QList<WorkoutSummaryRow> workoutSummaries(const QDateTime& from, const QDateTime& to) = 0;
    /// The workout a highlight picks; none without workouts.
    virtual std::optional<WorkoutData> highlightWorkout(WorkoutHighlight highlight) = 0;
};

/// The workouts of the workout database.
class RepositoryWorkouts : public WidgetWorkoutSource
{
public:
    explicit RepositoryWorkouts(WorkoutRepository& repository) : repository_(repository) {}
    QList<WorkoutSummaryRow> workoutSummaries(const QDateTime& from, const QDateTime& to) override;
    std::optional<WorkoutData> highlightWorkout(WorkoutHighlight highlight) override;

private:
    WorkoutRepository& repository_;
};

struct ChartWidgetSources
{
    /// The shared settings suite (goal, goal log, rest days, week start, units, colour theme).
    const DefaultsSuite& settings;
    const StepDaySource& stepDays;
    WidgetWorkoutSource& workouts;
};

} // namespace vexlo::widgets::charts
