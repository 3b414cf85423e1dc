/*
 * Maps dates to numbered intervals around an anchor and serves computed statistics by interval.
 * indexOf finds the number of the interval holding a date and boundary turns a number into a start
 * time; the collection looks that start up, in milliseconds, in a map to its stored intervals.
 * Lookups match exactly, so the stored starts must be the same instants that boundary gives.
 * Single lookups skip intervals without data, while the walk reports them too.
 */
#include "platform/health/HealthQueries.h"

#include <algorithm>

namespace vexlo::health {
namespace intervals {
namespace {

// Rounds down where C++ division rounds towards zero, so dates before the anchor get negative
// indexes: -7 / 3 gives -2 with a remainder, hence -3.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Zero means a calendar interval. Days are not fixed, because a day on which the clocks change has
// 23 or 25 hours.
qint64 fixedLength(const DateComponents& interval)
{
    if (interval.minute > 0)
        return qint64(interval.minute) * 60'000;
    if (interval.hour > 0)
        return qint64(interval.hour) * 3'600'000;
    return 0;
}

/// Rough length of one calendar interval, for the first guess of an index.
qint64 approximateLength(const DateComponents& interval)
{
    // indexOf divides by this result, so a calendar interval needs a positive day, week or month
    // count.
    if (interval.day > 0)
        return qint64(interval.day) * 86'400'000;
    if (interval.weekOfYear > 0)
        return qint64(interval.weekOfYear) * 7 * 86'400'000;
    return qint64(interval.month) * 2'629'746'000; // a Gregorian month on average
}

} // namespace

QDateTime boundary(const QDateTime& anchor, const DateComponents& interval, const QTimeZone& zone, qint64 k)
{
    if (const qint64 length = fixedLength(interval))
        return QDateTime::fromMSecsSinceEpoch(anchor.toMSecsSinceEpoch() + k * length, QTimeZone::utc());
    // Always steps from the anchor, not from the previous boundary, so short months do not shift
    // later ones: from 31 January, k = 1 gives the end of February and k = 2 gives 31 March.
    const QDateTime local = anchor.toTimeZone(zone);
    QDate date = local.date();
    if (interval.day > 0)
        date = date.addDays(k * interval.day);
    else if (interval.weekOfYear > 0)
        date = date.addDays(k * 7 * interval.weekOfYear);
    else
        date = date.addMonths(static_cast<int>(k * interval.month));
    // A local time that the clocks skip (a spring-forward night) moves past the gap, as the platform's calendar does.
    return QDateTime(date, local.time(), zone).toUTC();
}

qint64 indexOf(const QDateTime& anchor, const DateComponents& interval, const QTimeZone& zone, const QDateTime& date)
{
    const qint64 offset = date.toMSecsSinceEpoch() - anchor.toMSecsSinceEpoch();
    if (const qint64 length = fixedLength(interval))
        return floorDiv(offset, length);
    // The guess can be off, so the loops correct it until boundary(k) <= date < boundary(k + 1).
    // Monthly from 1 January, noon on 31 January is 30.5 days in and guesses 1, which the first
    // loop lowers to 0.
    qint64 k = floorDiv(offset, approximateLength(interval));
    while (boundary(anchor, interval, zone, k) > date)
        --k;
    while (boundary(anchor, interval, zone, k + 1) <= date)
        ++k;
    return k;
}

} // namespace intervals

StatisticsCollection::StatisticsCollection(QuantityType type, QDateTime anchor, DateComponents interval,
                                           const QTimeZone& zone, std::vector<Statistics> computed)
    : type_(type), anchor_(std::move(anchor)), interval_(interval), zone_(zone), intervals_(std::move(computed))
{
    for (size_t i = 0; i < intervals_.size(); ++i)
        byStart_[intervals_[i].startDate.toMSecsSinceEpoch()] = i;
}

namespace {
bool hasData(const Statistics& statistics)
{
    return statistics.sumQuantity || statistics.averageQuantity || statistics.minimumQuantity ||
           statistics.maximumQuantity || statistics.mostRecentQuantity;
}
} // namespace

std::vector<Statistics> StatisticsCollection::statistics() const
{
    std::vector<Statistics> result;
    for (const auto& statistics : intervals_) {
        if (hasData(statistics))
            result.push_back(statistics);
    }
    return result;
}

std::optional<Statistics> StatisticsCollection::statisticsFor(const QDateTime& date) const
{
    // A default-constructed collection has no valid anchor and answers none.
    if (!anchor_.isValid() || !date.isValid())
        return std::nullopt;
    const qint64 k = intervals::indexOf(anchor_, interval_, zone_, date);
    const auto found = byStart_.find(intervals::boundary(anchor_, interval_, zone_, k).toMSecsSinceEpoch());
    if (found == byStart_.end() || !hasData(intervals_[found->second]))
        return std::nullopt;
    return intervals_[found->second];
}

void StatisticsCollection::enumerateStatistics(const QDateTime& from, const QDateTime& to,
                                               const std::function<void(const Statistics&, bool& stop)>& block) const
{
    if (!anchor_.isValid() || !from.isValid() || !to.isValid() || to < from)
        return;
    // No sample can be older than the store's earliest permitted date: do not walk the centuries before it.
    const QDateTime floor(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    const qint64 first = intervals::indexOf(anchor_, interval_, zone_, std::max(from, floor));
    // Both ends are included: daily from midnight, 3 March 10:00 to 5 March 00:00 visits three
    // days.
    const qint64 last = intervals::indexOf(anchor_, interval_, zone_, to);
    QDateTime start = intervals::boundary(anchor_, interval_, zone_, first);
    for (qint64 k = first; k <= last; ++k) {
        const QDateTime end = intervals::boundary(anchor_, interval_, zone_, k + 1);
        bool stop = false;
        const auto found = byStart_.find(start.toMSecsSinceEpoch());
        if (found != byStart_.end()) {
            block(intervals_[found->second], stop);
        } else {
            // Outside the computed intervals an empty one is made up, with only type and dates
            // set.
            Statistics empty;
            empty.type = type_;
            empty.startDate = start;
            empty.endDate = end;
            block(empty, stop);
        }
        if (stop)
            return;
        start = end;
    }
}

} // namespace vexlo::health
