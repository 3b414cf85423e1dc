/*
 * Groups workout rows by kind and averages heart rate and pace per calendar week or month, to show
 * a trend or to report that there is too little data for one. The computation picks the cadence
 * from the span, builds one list of consecutive intervals and fills a bucket per interval for each
 * kind, so the series share the same time axis. Only rows with usable heart rate, pace and
 * distance enter the buckets, while the totals count every row. Each kind ends up in exactly one
 * of the two result lists.
 */
#include "app/workouts/model/WorkoutFitnessTrend.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace vexlo::WorkoutFitnessTrend {

namespace {

// Caps the work for a very long span; rows later than the last interval then fall into no bucket.
constexpr int maxIntervals = 60;

/// Whole days from `start` to `end` in the calendar's time zone; none for dates it cannot place.
std::optional<qint64> wholeDays(const QDateTime& start, const QDateTime& end, const QTimeZone& zone)
{
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    const QDateTime from = start.toTimeZone(zone);
    const QDateTime to = end.toTimeZone(zone);
    // The date difference ignores the time of day, so it can be one too many: 1 March 18:00 to 3
    // March 09:00 gives 2, but 2 days added to the start pass the end, which leaves 1.
    qint64 days = from.date().daysTo(to.date());
    // Count only days that have fully passed, as calendar differences do.
    if (days > 0 && from.addDays(days) > to)
        --days;
    else if (days < 0 && from.addDays(days) < to)
        ++days;
    return days;
}

} // namespace

Cadence cadence(const QDateTime& start, const QDateTime& end, const CalendarSettings& calendar)
{
    // Without a day count, as for an invalid date, the result is weekly.
    const auto days = wholeDays(start, end, calendar.timeZone);
    return days && *days > 84 ? Cadence::monthly : Cadence::weekly;
}

QList<std::pair<QDateTime, QDateTime>> bucketIntervals(const QDateTime& start, const QDateTime& end, Cadence cadence,
                                                       const CalendarSettings& calendar)
{
    QList<std::pair<QDateTime, QDateTime>> intervals;
    if (!start.isValid() || !end.isValid())
        return intervals;
    const QDate day = start.toTimeZone(calendar.timeZone).date();
    QDate first;
    if (cadence == Cadence::monthly) {
        first = QDate(day.year(), day.month(), 1);
    } else {
        // Days to step back to the start of the week; adding 7 keeps the remainder from going
        // negative. For a Wednesday (3) and weeks from Monday (1) it is (3 - 1 + 7) % 7 = 2, and
        // for weeks from Sunday (7) it is 3.
        const int back = (day.dayOfWeek() - int(calendar.firstDayOfWeek) + 7) % 7;
        first = day.addDays(-back);
    }
    QDateTime cursor = first.startOfDay(calendar.timeZone);
    if (!cursor.isValid())
        return intervals;
    while (cursor < end && intervals.size() < maxIntervals) {
        const QDate cursorDay = cursor.toTimeZone(calendar.timeZone).date();
        // Steps by calendar date, not by a fixed number of seconds, so a week with a clock change
        // still ends at the start of a day.
        const QDate nextDay = cadence == Cadence::monthly ? cursorDay.addMonths(1) : cursorDay.addDays(7);
        const QDateTime next = nextDay.startOfDay(calendar.timeZone);
        if (!nextDay.isValid() || !next.isValid())
            break;
        // Each interval starts where the one before ended, so there is no gap or overlap. The
        // outer ones are not clipped: the first may begin before `start` and the last may end
        // after `end`.
        intervals.append({cursor, next});
        cursor = next;
    }
    return intervals;
}

Bucket makeBucket(const QDateTime& start, const QDateTime& end, const QList<WorkoutSummaryRow>& rows)
{
    Bucket bucket{start, end, 0, std::nullopt, std::nullopt};
    double heartSum = 0;
    qint64 heartCount = 0;
    double paceSum = 0;
    qint64 paceCount = 0;
    for (const WorkoutSummaryRow& row : rows) {
        // The half-open range puts a session that starts exactly on a boundary into the later
        // bucket only.
        if (row.startDate < start || row.startDate >= end)
            continue;
        ++bucket.sessionCount;
        // Heart rate and pace have their own counts because a row may lack either one. Sessions
        // weigh the same whatever their length, and with no values the mean stays unset rather
        // than 0.
        if (row.averageHeartRate) {
            heartSum += *row.averageHeartRate;
            ++heartCount;
        }
        if (row.averagePace) {
            paceSum += *row.averagePace;
            ++paceCount;
        }
    }
    if (heartCount > 0)
        bucket.meanHeartRate = heartSum / double(heartCount);
    if (paceCount > 0)
        bucket.meanPace = paceSum / double(paceCount);
    return bucket;
}

Result compute(const QList<WorkoutSummaryRow>& rows, const QDateTime& start, const QDateTime& end,
               const CalendarSettings& calendar)
{
    Result result;
    result.start = start;
    result.end = end;
    result.cadence = cadence(start, end, calendar);
    const auto intervals = bucketIntervals(start, end, result.cadence, calendar);

    QHash<QString, qint64> totals;
    QHash<QString, QList<WorkoutSummaryRow>> qualifying;
    for (const WorkoutSummaryRow& row : rows) {
        totals[row.workoutType] += 1;
        // NaN fails every comparison, so a value that is not a number never qualifies.
        const bool qualifies = row.averageHeartRate && row.averagePace && *row.averageHeartRate > 0 &&
                               *row.averagePace > 0 && row.distance > 0 && std::isfinite(*row.averageHeartRate) &&
                               std::isfinite(*row.averagePace);
        if (qualifies)
            qualifying[row.workoutType].append(row);
    }

    QStringList kinds = totals.keys();
    // Most frequent kinds come first. Hash keys have no fixed order, so the name decides a tie and
    // keeps the output stable.
    std::sort(kinds.begin(), kinds.end(), [&](const QString& a, const QString& b) {
        const qint64 ta = totals.value(a);
        const qint64 tb = totals.value(b);
        if (ta != tb)
            return ta > tb;
        return a < b;
    });

    for (const QString& kind : kinds) {
        // A kind with no qualifying rows gets an empty list here, so its buckets stay empty and it
        // ends as a shortfall.
        const QList<WorkoutSummaryRow> kindRows = qualifying.value(kind);
        QList<Bucket> buckets;
        buckets.reserve(intervals.size());
        for (const auto& [from, to] : intervals)
            buckets.append(makeBucket(from, to, kindRows));
        const qint64 populated =
            std::count_if(buckets.begin(), buckets.end(), [](const Bucket& b) { return b.sessionCount != 0; });
        // A trend needs at least three buckets with sessions; ten sessions within two weeks are
        // still a shortfall.
        if (populated <= 2)
            result.shortfalls.append({kind, qint64(kindRows.size()), populated, totals.value(kind)});
        else
            result.series.append({kind, buckets, qint64(kindRows.size())});
    }
    return result;
}

} // namespace vexlo::WorkoutFitnessTrend
