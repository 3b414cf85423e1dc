#pragma once
// The coach's tools over the clock, the health store and the workout history. Each answers the model with one
// plain text and never fails: an unreadable argument is answered with how to call again.

#include "app/coach/tools/CoachToolDependencies.h"
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"
#include "platform/core/Clock.h"
#include "platform/lm/Tool.h"

namespace vexlo {

/// "getCurrentDateTime": the date, weekday, time and time zone, so the model can resolve relative dates.
class DateTimeTool : public lm::Tool
{
public:
    explicit DateTimeTool(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

    /// "Current date and time: Tuesday, May 5, 2026 at 3:04 PM (timezone Europe/Berlin)."
    static QString text(const QDateTime& now, const QLocale& locale, const CalendarSettings& calendar);

private:
    CoachToolDependencies dependencies_;
};

/// "getHealthData": one total or average of the health store over whole days.
class HealthDataTool : public lm::Tool
{
public:
    explicit HealthDataTool(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

private:
    CoachToolDependencies dependencies_;
};

/// "getWorkoutHistory": recent workouts, those of a date range or of one activity, or the personal bests.
class WorkoutHistoryTool : public lm::Tool
{
public:
    explicit WorkoutHistoryTool(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

    /// "May 5, 2026, Run, 31 min, 5.02 km, 6:10 per km pace, 412 kcal, avg HR 151 bpm, max HR 176 bpm"
    static QString workoutLine(const WorkoutData& workout, UnitSystem system,
                               const CalendarSettings& calendar = Calendar::current());

private:
    CoachToolDependencies dependencies_;
};

} // namespace vexlo
