/*
 * Resolves the current week against `now` and settles how its bars and labels look.
 * weeklyStepChartData joins records, goals and rest days into day entries that already carry their
 * flags, so weeklyBarFill can pick a colour from one entry without a clock or the settings. The
 * two label functions keep no state and work from their arguments and the current calendar.
 */
#include "app/widgets/charts/WeeklyStepChart.h"

#include "app/foundation/DayCalendar.h"
#include "platform/core/LocaleFormat.h"

#include <cmath>
#include <limits>

namespace vexlo::widgets::charts {

WeeklyStepChartData weeklyStepChartData(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                        const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime weekStart = calendar.startOfWeek(now, settings.weekStartsOn);
    const QDateTime todayStart = calendar.startOfDay(now);
    WeeklyStepChartData data;
    data.stepGoal = settings.stepGoal;
    for (int offset = 0; offset < 7; ++offset) {
        const QDateTime date = calendar.addDays(weekStart, offset);
        if (!date.isValid())
            continue;
        WeekDayStepData day;
        day.id = QUuid::createUuid();
        day.date = date;
        for (const StepDailyRecord& record : records) {
            if (calendar.isSameDay(record.date, date)) {
                day.steps = record.stepCount;
                break;
            }
        }
        day.goal = settings.goalOn(date);
        day.isToday = calendar.isSameDay(date, now);
        // Both sides are day starts, so today never counts as future, whatever the time of `now`.
        day.isFuture = calendar.startOfDay(date) > todayStart;
        day.isRestDay = settings.isRestDay(date);
        if (!day.isFuture)
            data.totalSteps += day.steps;
        data.days.append(day);
    }
    return data;
}

WeeklyBarFill weeklyBarFill(const WeekDayStepData& day, const ThemeColors& theme)
{
    // The order decides overlaps: a rest day still to come stays grey, and a day with 0 steps is
    // grey even when its goal is 0.
    if (day.isFuture)
        return {Fill::system("systemGray", 0.2), false};
    if (day.isRestDay)
        return {theme.restDayFill(0.4), true};
    if (day.steps == 0)
        return {Fill::system("systemGray", 0.3), false};
    if (day.steps < day.goal)
        return {theme.inProgressFill(), true};
    return {theme.completedFill(), true};
}

WeekdayLabel weekdayAxisLabel(const QDateTime& date, const QDateTime& now)
{
    return {LocaleFormat::datePattern(date, u"EEEEE"), DayCalendar::current().isSameDay(date, now)};
}

std::optional<QString> compactStepAxisLabel(double value)
{
    // Runs before the cast, because converting NaN, infinity or a value beyond the qint64 range is
    // undefined.
    if (!std::isfinite(value) || value != std::floor(value) || std::abs(value) > 1e15)
        return std::nullopt;
    const auto whole = static_cast<qint64>(value);
    if (whole < 1000)
        return QString::number(whole);
    return QString::number(whole / 1000) + QLatin1Char('K');
}

} // namespace vexlo::widgets::charts
