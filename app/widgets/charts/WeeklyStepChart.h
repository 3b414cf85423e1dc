#pragma once
// The weekly step chart widget: the current week as seven bars coloured by each day's own goal.
#include "app/steps/StepDailyRecord.h"
#include "app/widgets/charts/ChartWidgetSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vexlo::widgets::charts {

struct WeekDayStepData
{
    QUuid id;
    QDateTime date;
    qint64 steps = 0;
    /// The goal in force on that day.
    qint64 goal = 0;
    bool isToday = false;
    bool isFuture = false;
    bool isRestDay = false;
};

struct WeeklyStepChartData
{
    QList<WeekDayStepData> days;
    /// The steps of the days that are not in the future.
    qint64 totalSteps = 0;
    /// The goal the goal line is drawn at: the current goal.
    qint64 stepGoal = 0;
};

/// The week of `now`, starting on the day `weekStartsOn` names: each day's steps from the first record of its
/// day in list order.
WeeklyStepChartData weeklyStepChartData(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                        const QDateTime& now);

/// A bar's fill, with whether it is drawn as the colour's gradient: grey for a day to come, the rest-day colour,
/// grey without steps, then by the day's own goal.
struct WeeklyBarFill
{
    Fill fill;
    bool gradient = false;
    bool operator==(const WeeklyBarFill&) const = default;
};
WeeklyBarFill weeklyBarFill(const WeekDayStepData& day, const ThemeColors& theme);

/// The day label: the weekday's one-letter form, bold for today.
struct WeekdayLabel
{
    QString text;
    bool bold = false;
};
WeekdayLabel weekdayAxisLabel(const QDateTime& date, const QDateTime& now);
/// The value-axis label of the medium chart: the integer below 1000, else whole thousands and "K" (1999 is
/// "1K"); none for a value that is not an integer.
std::optional<QString> compactStepAxisLabel(double value);

} // namespace vexlo::widgets::charts
