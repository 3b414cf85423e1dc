#pragma once
// The hourly and monthly step chart widgets: their shared header (date, distance, total steps), the month's one
// bar a day, and the bar colours and axis labels.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::widgets::charts {

/// The header both step chart widgets draw.
struct StepChartHeader
{
    QString dateText;
    /// "%.2f" of the distance in the unit system's unit.
    QString distanceText;
    /// "km" or "miles".
    QString unitText;
    /// The steps with the locale's grouping.
    QString stepsText;
    bool operator==(const StepChartHeader&) const = default;
};

/// Today's header: "Sat, Jan 2", the record's distance and steps.
StepChartHeader hourlyChartHeader(const StepDailyRecord& record, UnitSystem unitSystem, const QDateTime& now);

/// One bar of the month chart.
struct ChartDataPoint
{
    /// The day of the month in decimal, "1" to "31".
    QString day;
    QDateTime date;
    qint64 steps = 0;
    /// The goal in force that day.
    qint64 goal = 0;
    bool isRestDay = false;
    bool operator==(const ChartDataPoint&) const = default;
};

/// The records of `now`'s month, one a day (of two records on one day the later in the list). Records of
/// other months are left out, however their day of the month matches.
QList<StepDailyRecord> monthOwnRecords(const QList<StepDailyRecord>& records, const QDateTime& now);
/// One point for every day of `now`'s month, from the month's own records (0 steps for a day without one).
QList<ChartDataPoint> monthlyChartData(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                       const QDateTime& now);
/// The month's header: "Jan 2027", the summed distance and steps of the month's own records.
StepChartHeader monthlyChartHeader(const QList<StepDailyRecord>& records, UnitSystem unitSystem, const QDateTime& now);

/// The bar's colour: translucent blue on a rest day, faint grey without steps, then the in-progress colour
/// below the day's goal and the completed colour from it.
Fill monthlyBarFill(const ChartDataPoint& point, const ThemeColors& theme);
/// The day label: shown for day 1 and every day divisible by 5, none for the others.
std::optional<QString> monthDayAxisLabel(int day);
/// The step-axis caption: the value itself below 1000, else the value in thousands followed by "K" ("2.5K");
/// empty for a value that is not a number.
QString stepAxisLabel(double value);

} // namespace vexlo::widgets::charts
