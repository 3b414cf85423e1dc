#pragma once
// The coach's tools over stretches of time: totals of a period (optionally against a second one) and heart rate at
// comparable pace by week or month. Both answer the model with one plain text and never fail.

#include "app/coach/tools/CoachToolDependencies.h"
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutAggregator.h"
#include "app/workouts/model/WorkoutFitnessTrend.h"
#include "platform/lm/Tool.h"

namespace vexlo {

/// "getPeriodSummary"
class PeriodSummaryTool : public lm::Tool
{
public:
    explicit PeriodSummaryTool(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

    /// The answer for a summary of the days from `first` to `last` and an optional comparison.
    static QString text(const WorkoutAggregator::PeriodSummary& summary, const QDateTime& first, const QDateTime& last,
                        const std::optional<WorkoutAggregator::PeriodComparison>& comparison,
                        const QDateTime& baselineFirst, const QDateTime& baselineLast, UnitSystem system,
                        const CalendarSettings& calendar);

private:
    CoachToolDependencies dependencies_;
};

/// "getFitnessTrend"
class FitnessTrendTool : public lm::Tool
{
public:
    explicit FitnessTrendTool(CoachToolDependencies dependencies) : dependencies_(std::move(dependencies)) {}
    QString name() const override;
    QString description() const override;
    lm::GenerationSchema arguments() const override;
    void call(const QJsonObject& arguments, std::function<void(QString)> reply) override;

    static QString text(const WorkoutFitnessTrend::Result& trend, const QDateTime& first, const QDateTime& last,
                        UnitSystem system, const CalendarSettings& calendar);

private:
    CoachToolDependencies dependencies_;
};

} // namespace vexlo
