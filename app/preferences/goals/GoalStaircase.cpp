/*
 * Turns the log of goal changes into the points of a chart and supplies its axis ticks and labels.
 * The points run in day order and end today, so the last goal reaches the chart's right edge. Days
 * and years are worked out with the calendar passed in.
 */
#include "app/preferences/goals/GoalStaircase.h"

#include "app/foundation/DayKey.h"
#include "platform/core/LocaleFormat.h"

#include <algorithm>
#include <cmath>

namespace vexlo::preferences {

namespace {
/// Entries before this day are seeds and imports of older versions, not changes the user made.
const QString firstChartedDay = QStringLiteral("2025-01-01");
} // namespace

QList<GoalStaircasePoint> goalStaircasePoints(const QList<GoalChangeEntry>& log, const QDateTime& now,
                                              const CalendarSettings& calendar)
{
    QList<GoalChangeEntry> sorted = log;
    // Stable, so entries of the same day keep their log order and the later one supplies the last
    // goal.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GoalChangeEntry& a, const GoalChangeEntry& b) { return a.date < b.date; });
    QList<GoalStaircasePoint> points;
    for (const GoalChangeEntry& entry : sorted) {
        if (entry.date < firstChartedDay)
            continue;
        const std::optional<QDateTime> day = dateFromDayKey(entry.date, calendar);
        if (!day)
            continue;
        points.append({entry.date, entry.goal, *day});
    }
    // Looks at the whole log, not at the charted points: if every entry is too early to chart,
    // today still gets a point with the latest goal.
    if (!sorted.isEmpty()) {
        const QString today = dayKey(now, calendar);
        if (sorted.last().date != today)
            points.append({today, sorted.last().goal, now});
    }
    return points;
}

QList<int> goalStaircaseTickIndices(int count)
{
    QList<int> indices;
    if (count <= 5) {
        for (int index = 0; index < count; ++index)
            indices.append(index);
        return indices;
    }
    // Ten points give the indices 0, 2, 5, 7 and 9, as lround takes 4.5 up to 5.
    const double last = count - 1;
    return {0, static_cast<int>(std::lround(last * 0.25)), static_cast<int>(std::lround(last * 0.5)),
            static_cast<int>(std::lround(last * 0.75)), count - 1};
}

QString goalAxisLabel(qint64 goal)
{
    if (goal < 1000)
        return QString::number(goal);
    // 12000 reads "12K", 12500 reads "12.5K".
    if (goal % 1000 == 0)
        return QString::number(goal / 1000) + QLatin1Char('K');
    return QString::asprintf("%.1fK", static_cast<double>(goal) / 1000.0);
}

QString goalDateLabel(const QDateTime& date, const QDateTime& now, const CalendarSettings& calendar)
{
    // Both years are taken in the calendar's time zone, which matters around New Year.
    const bool sameYear =
        date.toTimeZone(calendar.timeZone).date().year() == now.toTimeZone(calendar.timeZone).date().year();
    return LocaleFormat::dateSkeleton(date, sameYear ? u"MMMd" : u"MMMdyy", calendar);
}

} // namespace vexlo::preferences
