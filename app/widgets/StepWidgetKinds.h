#pragma once
// The widget kinds over the step days: the streak and today's step count.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/ChartWidgetSources.h"
#include "platform/widgets/WidgetTimeline.h"

#include <memory>

namespace vexlo::widgets {

/// Where the step widgets read the days from.
class StepDaysSource
{
public:
    virtual ~StepDaysSource() = default;
    /// The stored day records, in stored order, as the app last wrote them.
    virtual QList<StepDailyRecord> stepRecords() = 0;
};

/// The days the app keeps in a suite ("stepRecords"), read afresh at each call.
class StoredStepDays final : public StepDaysSource
{
public:
    explicit StoredStepDays(DefaultsSuite& suite) : stored_(suite) {}
    QList<StepDailyRecord> stepRecords() override { return stored_.stepDays(); }

private:
    charts::StoredStepDays stored_;
};

/// The streak widget: the streak with a flame, today's steps with a gauge and the week's days.
class StreakWidgetKind final : public WidgetKind
{
public:
    explicit StreakWidgetKind(std::shared_ptr<StepDaysSource> days) : days_(std::move(days)) {}
    QString kind() const override { return QStringLiteral("StreakWidget"); }
    QString displayName() const override;
    QString description() const override;
    QList<WidgetFamily> families() const override { return {WidgetFamily::Small, WidgetFamily::Medium}; }
    QUrl view() const override;
    Timeline timeline(const QVariantMap& configuration, WidgetFamily family, const QDateTime& now) override;
    TimelineEntry placeholder(WidgetFamily family) const override;

private:
    std::shared_ptr<StepDaysSource> days_;
};

/// Today's step count against the goal, in every family.
class TodayStepCountWidgetKind final : public WidgetKind
{
public:
    explicit TodayStepCountWidgetKind(std::shared_ptr<StepDaysSource> days) : days_(std::move(days)) {}
    QString kind() const override { return QStringLiteral("TodayStepCountWidget"); }
    QString displayName() const override;
    QString description() const override;
    QList<WidgetFamily> families() const override;
    QUrl view() const override;
    Timeline timeline(const QVariantMap& configuration, WidgetFamily family, const QDateTime& now) override;
    TimelineEntry placeholder(WidgetFamily family) const override;

private:
    std::shared_ptr<StepDaysSource> days_;
};

/// The kinds of this library over the stored step days, for the widget host.
WidgetKinds makeStepWidgetKinds(DefaultsSuite& suite);

} // namespace vexlo::widgets
