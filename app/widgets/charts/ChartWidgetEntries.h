#pragma once
// The entries the chart widget views draw: every text, colour and cell worked out here, so the views only lay
// them out. Colours come in pairs ("fill" for light, "fillDark" for dark) so a view follows the appearance.
#include "app/steps/StepDailyRecord.h"
#include "app/steps/YearlyGoalProgress.h"
#include "app/widgets/charts/ChartWidgetSettings.h"
#include "app/widgets/charts/WorkoutCalendar.h"
#include "app/widgets/charts/WorkoutHighlights.h"
#include "app/widgets/charts/YearlyStepCalendar.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vexlo::widgets::charts {

/// What a cell of the workout calendar's entry shows; the view compares `WorkoutCalendarCells.Workout`.
namespace WorkoutCalendarCells {
Q_NAMESPACE
QML_ELEMENT

enum Kind { Empty, Workout, Dot };
Q_ENUM_NS(Kind)

} // namespace WorkoutCalendarCells

/// "#AARRGGBB" of a fill's colour in light (`dark` false) or dark.
QString fillColorText(const Fill& fill, bool dark);
/// {prefix: light colour, prefix + "Dark": dark colour}.
QVariantMap fillPair(const Fill& fill, const QString& prefix = QStringLiteral("fill"));

QVariantMap monthlyCalendarEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                 const QDateTime& now);
QVariantMap hourlyChartEntry(const StepDailyRecord& today, const ChartWidgetSettings& settings, const QDateTime& now);
QVariantMap monthlyChartEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                              const QDateTime& now);
/// {rows, columns, cells: [{kind: WorkoutCalendarCells::Kind, symbol?, color?, colorDark?}], theme}.
QVariantMap workoutCalendarEntry(const QMap<QDateTime, QString>& activities, const ChartWidgetSettings& settings,
                                 const QDateTime& now);
QVariantMap weeklyChartEntry(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                             const QDateTime& now);
QVariantMap highlightsEntry(const WorkoutHighlightsDisplayData& data, const QDateTime& now);
QVariantMap yearlyCalendarEntry(const YearlyStepCalendarWidgetEntry& entry, const ChartWidgetSettings& settings,
                                const QDateTime& now);
QVariantMap yearlyGoalEntry(const YearlyGoalProgress& progress, const ChartWidgetSettings& settings);

/// Today's record, or the first record of today in list order; a zero record for today without one.
StepDailyRecord todayRecord(const QList<StepDailyRecord>& records, const QDateTime& now);

} // namespace vexlo::widgets::charts
