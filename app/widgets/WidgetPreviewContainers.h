#pragma once
// The in-app previews of the step widgets: each builds its widget's entry from the user's days, or from sample
// values where there are none, for the home-screen widget settings.
#include "app/steps/StepDailyRecord.h"
#include "platform/widgets/WidgetTimeline.h"

#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace vexlo::widgets {

/// A widget view to draw with its entry, as a settings screen shows it.
struct WidgetPreview
{
    QUrl view;
    WidgetFamily family = WidgetFamily::Small;
    QVariantMap entry;

    /// `{view, family, entry}` for QML.
    QVariantMap toVariantMap() const;
};

/// The first record of today, else the sample day: 12345 steps, 9.17 km, the goal-crushed message, no hours.
StepDailyRecord todayOrSampleRecord(const QList<StepDailyRecord>& records, const QDateTime& now);

/// The preview of the step widgets' containers by name ("TodayStepCountWidgetContainer",
/// "StreakWidgetSmallViewContainer", "StreakWidgetMediumViewContainer", "HourlyStepChartWidgetContainer"); none for
/// any other name.
/// `streakCount` and `todaySteps` are the data store's.
std::optional<WidgetPreview> stepWidgetPreview(const QString& container, const QList<StepDailyRecord>& records,
                                               int streakCount, qint64 todaySteps);

/// The preview of a chart or calendar widget's container by name ("WeeklyStepChartSmallViewContainer",
/// "WorkoutHighlightItemContainer/<highlight>" and the rest): the entry for `now` of the kind among `kinds`, in the
/// family the settings row shows; none for a name of no such kind.
std::optional<WidgetPreview> kindWidgetPreview(const QString& container, const WidgetKinds& kinds,
                                               const QDateTime& now);

} // namespace vexlo::widgets
