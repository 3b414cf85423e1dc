/*
 * Prepares the texts, bars and colours of the hourly and monthly step charts. The monthly bars and
 * the monthly header both take their records from monthOwnRecords(), so the summed steps match the
 * bars drawn. The two headers share one formatter, which expects the distance in kilometres and
 * converts it to the chosen unit.
 */
#include "app/widgets/charts/StepChartWidgets.h"

#include "app/foundation/DayCalendar.h"
#include "platform/core/LocaleFormat.h"

#include <QMap>

#include <cmath>

namespace vexlo::widgets::charts {
namespace {

StepChartHeader header(QString dateText, double kilometres, qint64 steps, UnitSystem unitSystem)
{
    return {std::move(dateText), QString::asprintf("%.2f", distanceFromKilometers(unitSystem, kilometres)),
            distanceUnitName(unitSystem), LocaleFormat::integer(steps)};
}

} // namespace

// The date text comes from `now` and the totals from `record`, whose own date is not checked, so
// the caller has to pass the record that belongs to that day.
StepChartHeader hourlyChartHeader(const StepDailyRecord& record, UnitSystem unitSystem, const QDateTime& now)
{
    return header(LocaleFormat::dateSkeleton(now, u"EEEdMMM"), record.distance, record.stepCount, unitSystem);
}

QList<StepDailyRecord> monthOwnRecords(const QList<StepDailyRecord>& records, const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    QMap<int, StepDailyRecord> byDay;
    for (const StepDailyRecord& record : records) {
        const QDate day = calendar.dayOf(record.date);
        // Keyed by day of the month alone, a record of another month would land on this month's day.
        if (day.year() == today.year() && day.month() == today.month())
            byDay.insert(day.day(), record);
    }
    // QMap keeps its keys sorted, so the records come out in day order whatever the order of the
    // input.
    return byDay.values();
}

QList<ChartDataPoint> monthlyChartData(const QList<StepDailyRecord>& records, const ChartWidgetSettings& settings,
                                       const QDateTime& now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QDate today = calendar.dayOf(now);
    QMap<int, qint64> stepsByDay;
    for (const StepDailyRecord& record : monthOwnRecords(records, now))
        stepsByDay.insert(calendar.dayOf(record.date).day(), record.stepCount);
    // The 30 matters only when `today` is invalid; each date built in the loop is then invalid too
    // and skipped, so the result is an empty list.
    const int dayCount = today.isValid() ? today.daysInMonth() : 30;
    QList<ChartDataPoint> points;
    points.reserve(dayCount);
    for (int d = 1; d <= dayCount; ++d) {
        const QDate day(today.year(), today.month(), d);
        if (!day.isValid())
            continue;
        const QDateTime date = calendar.startOfDay(day);
        // Goal and rest day are looked up for every date, so days without a record, including
        // those still to come, get a point with 0 steps and their own goal.
        points.append(
            {QString::number(d), date, stepsByDay.value(d, 0), settings.goalOn(date), settings.isRestDay(date)});
    }
    return points;
}

StepChartHeader monthlyChartHeader(const QList<StepDailyRecord>& records, UnitSystem unitSystem, const QDateTime& now)
{
    double kilometres = 0;
    qint64 steps = 0;
    for (const StepDailyRecord& record : monthOwnRecords(records, now)) {
        kilometres += record.distance;
        steps += record.stepCount;
    }
    return header(LocaleFormat::dateSkeleton(now, u"MMMy"), kilometres, steps, unitSystem);
}

Fill monthlyBarFill(const ChartDataPoint& point, const ThemeColors& theme)
{
    // The order of the tests decides: a rest day stays blue however many steps it has, and a day
    // without steps is grey even if its goal is 0. With a goal of 10000, 9999 steps are in
    // progress and 10000 are completed.
    if (point.isRestDay)
        return Fill::system("systemBlue", 0.4);
    if (point.steps == 0)
        return Fill::system("systemGray", 0.2);
    if (point.steps < point.goal)
        return theme.inProgressFill();
    return theme.completedFill();
}

std::optional<QString> monthDayAxisLabel(int day)
{
    if (day == 1 || (day > 0 && day % 5 == 0))
        return QString::number(day);
    return std::nullopt;
}

QString stepAxisLabel(double value)
{
    if (!std::isfinite(value))
        return {};
    // The 'g' format drops trailing zeros, so 500 gives "500", 2500 gives "2.5K" and 10000 gives
    // "10K". Infinities have already been turned into an empty label above, like NaN.
    if (value < 1000)
        return QString::number(value, 'g', 15);
    return QString::number(value / 1000, 'g', 15) + QLatin1Char('K');
}

} // namespace vexlo::widgets::charts
