// Statistics: SQLite's aggregates over the covering index, for one predicate or per interval, cumulative samples
// split in proportion to their time in each interval.
#include "platform/health/HealthDatabase.h"

#include "platform/health/HealthSql.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

namespace {

/// The SELECT list of a statistic over quantity_samples (one row). Sums split samples at [?s, ?e) when `split`.
QString statisticsColumns(int options, bool split, const QString& s, const QString& e)
{
    // The columns come in a fixed order: sum, average, minimum, maximum, count, with those not
    // asked for left out. countColumn and fillStatistics work out positions from the same order,
    // so all three must change together. The s and e arguments are placeholder texts such as "?2",
    // not values.
    QStringList columns;
    if (options & cumulativeSum) {
        // A sample inside the interval counts whole; otherwise it counts by the share of its
        // duration that overlaps. A value of 50 over 0 to 100 ms, against an interval from 80 to
        // 200, adds 50 * (100 - 80) / 100 = 10. The middle case keeps samples of zero length away
        // from the division.
        if (split)
            columns << QStringLiteral("SUM(CASE WHEN start_ms >= %1 AND end_ms <= %2 THEN value "
                                      "WHEN end_ms = start_ms THEN value "
                                      "ELSE value * ((CASE WHEN end_ms < %2 THEN end_ms ELSE %2 END) - "
                                      "(CASE WHEN start_ms > %1 THEN start_ms ELSE %1 END)) / (end_ms - start_ms) END)")
                           .arg(s, e);
        else
            columns << QStringLiteral("SUM(value)");
    }
    // Only the figures asked for: each aggregate is work on every row.
    if (options & discreteAverage)
        columns << QStringLiteral("AVG(value)");
    if (options & discreteMin)
        columns << QStringLiteral("MIN(value)");
    if (options & discreteMax)
        columns << QStringLiteral("MAX(value)");
    // The count is selected whatever the options are, because it is how callers recognise an empty
    // result.
    columns << QStringLiteral("COUNT(*)");
    return columns.join(QStringLiteral(", "));
}

/// The column of COUNT(*) in `statisticsColumns`.
int countColumn(int options)
{
    // Each requested aggregate before the count moves it one place: with sum and maximum they take
    // columns 0 and 1, and the count is column 2.
    int column = 0;
    for (int option : {int(cumulativeSum), int(discreteAverage), int(discreteMin), int(discreteMax)}) {
        if (options & option)
            ++column;
    }
    return column;
}

void fillStatistics(Statistics& statistics, int options, SQLite::Statement& row)
{
    const Unit unit = canonicalUnit(statistics.type);
    // The index advances only for requested figures, which keeps it level with the SELECT list.
    int column = 0;
    // An aggregate over no value is NULL: that quantity stays absent.
    const auto quantity = [&](int index) -> std::optional<Quantity> {
        if (const auto value = Sqlite::optionalReal(row.getColumn(index)))
            return Quantity(unit, *value);
        return std::nullopt;
    };
    if (options & cumulativeSum)
        statistics.sumQuantity = quantity(column++);
    if (options & discreteAverage)
        statistics.averageQuantity = quantity(column++);
    if (options & discreteMin)
        statistics.minimumQuantity = quantity(column++);
    if (options & discreteMax)
        statistics.maximumQuantity = quantity(column++);
}

} // namespace

// One result over everything the predicate matches, with each sample counted whole even if it
// crosses the predicate's dates. Returns nullopt when nothing matches.
std::optional<Statistics> HealthDatabase::statistics(QuantityType type, const Predicate& predicate, int options)
{
    const ObjectType object = objectType(type);
    std::vector<QVariant> binds;
    QStringList where = baseConditions(object, binds);
    appendPredicate(predicate, longestSampleDuration(object), true, where, binds);
    const QString condition = where.join(QStringLiteral(" AND "));

    SQLite::Statement query(*db_, QStringLiteral("SELECT %1, MIN(start_ms), MAX(end_ms) FROM quantity_samples "
                                                 "WHERE %2")
                                      .arg(statisticsColumns(options, false, {}, {}), condition)
                                      .toStdString());
    for (size_t i = 0; i < binds.size(); ++i)
        bindValue(query, static_cast<int>(i + 1), binds[i]);
    if (!query.executeStep())
        return std::nullopt;
    const int count = countColumn(options);
    // An aggregate query returns a row even over no samples, so emptiness shows in the count and
    // not in the step.
    if (integerFrom(query, count) == 0)
        return std::nullopt;
    Statistics statistics;
    statistics.type = type;
    // The predicate's own dates are reported where given. An open side takes the earliest start or
    // latest end among the matching samples, which sit in the two columns after the count.
    statistics.startDate = predicate.startDate ? *predicate.startDate : dateFrom(integerFrom(query, count + 1));
    statistics.endDate = predicate.endDate ? *predicate.endDate : dateFrom(integerFrom(query, count + 2));
    fillStatistics(statistics, options, query);

    if (options & mostRecent) {
        // The latest value is a single row and not an aggregate, so it needs its own query over
        // the same condition and binds. The latest end wins, then the higher id.
        SQLite::Statement recent(*db_, QStringLiteral("SELECT value FROM quantity_samples WHERE %1 "
                                                      "ORDER BY end_ms DESC, id DESC LIMIT 1")
                                           .arg(condition)
                                           .toStdString());
        for (size_t i = 0; i < binds.size(); ++i)
            bindValue(recent, static_cast<int>(i + 1), binds[i]);
        if (recent.executeStep())
            statistics.mostRecentQuantity = Quantity(canonicalUnit(type), realFrom(recent, 0));
    }
    return statistics;
}

// Gives one entry for each pair of neighbouring boundaries, so n boundaries give n - 1 entries,
// including those without samples. Both statements are prepared once and only their interval
// values are bound again.
std::vector<Statistics> HealthDatabase::intervalStatistics(QuantityType type, const Predicate& predicate, int options,
                                                           const std::vector<QDateTime>& boundaries)
{
    std::vector<Statistics> result;
    // Fewer than two boundaries enclose no interval.
    if (boundaries.size() < 2)
        return result;
    const ObjectType object = objectType(type);
    const qint64 longest = longestSampleDuration(object);
    const bool cumulative = aggregationStyle(type) == AggregationStyle::cumulative;

    // ?1 type, ?2 interval start, ?3 interval end, ?4 lowest start of a sample reaching into the interval;
    // the predicate's own conditions follow from ?5.
    std::vector<QVariant> binds = {static_cast<int>(type), 0LL, 0LL, 0LL};
    QStringList where = {QStringLiteral("type = ?1")};
    where << QStringLiteral("start_ms >= ?4") << QStringLiteral("start_ms < ?3");
    // A cumulative sample belongs to each interval it reaches into and is split between them. The
    // second half of the condition keeps a sample of zero length lying exactly on the interval's
    // start, whose end is not after it. A discrete sample belongs only to the interval holding its
    // start, so it is not counted twice.
    if (cumulative)
        where << QStringLiteral("(end_ms > ?2 OR start_ms >= ?2)");
    else
        where << QStringLiteral("start_ms >= ?2");
    appendPredicate(predicate, longest, true, where, binds);
    const QString condition = where.join(QStringLiteral(" AND "));

    SQLite::Statement query(
        *db_, QStringLiteral("SELECT %1 FROM quantity_samples WHERE %2")
                  .arg(statisticsColumns(options, cumulative, QStringLiteral("?2"), QStringLiteral("?3")), condition)
                  .toStdString());
    std::optional<SQLite::Statement> recent;
    if (options & mostRecent)
        recent.emplace(*db_, QStringLiteral("SELECT value FROM quantity_samples WHERE %1 "
                                            "ORDER BY end_ms DESC, id DESC LIMIT 1")
                                 .arg(condition)
                                 .toStdString());
    // The zeros in the first four binds only reserve ?1 to ?4, so the loop starts at index 4,
    // which is ?5. These values and the type hold for every interval, as a reset keeps bindings.
    for (size_t i = 4; i < binds.size(); ++i) {
        bindValue(query, static_cast<int>(i + 1), binds[i]);
        if (recent)
            bindValue(*recent, static_cast<int>(i + 1), binds[i]);
    }
    query.bind(1, static_cast<int>(type));
    if (recent)
        recent->bind(1, static_cast<int>(type));

    const int count = countColumn(options);
    result.reserve(boundaries.size() - 1);
    for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const int64_t start = ms(boundaries[i]);
        const int64_t end = ms(boundaries[i + 1]);
        Statistics statistics;
        statistics.type = type;
        statistics.startDate = boundaries[i];
        statistics.endDate = boundaries[i + 1];
        query.bind(2, start);
        query.bind(3, end);
        // A sample reaching into the interval cannot have started earlier than its start minus the
        // longest duration. With a start of 10000 and a longest sample of 3000, the search begins
        // at 7000, as anything before that has ended by 10000.
        query.bind(4, static_cast<int64_t>(start - longest));
        // In an interval without samples the quantities stay absent, but its entry with type and
        // dates is still added below.
        if (query.executeStep() && integerFrom(query, count) > 0) {
            fillStatistics(statistics, options, query);
            if (recent) {
                recent->bind(2, start);
                recent->bind(3, end);
                recent->bind(4, static_cast<int64_t>(start - longest));
                if (recent->executeStep())
                    statistics.mostRecentQuantity = Quantity(canonicalUnit(type), realFrom(*recent, 0));
                recent->reset();
            }
        }
        // SQLite rejects new bindings on a statement that is still on a row, so it is reset before
        // the next interval, whether or not this one had samples.
        query.reset();
        result.push_back(std::move(statistics));
    }
    return result;
}

} // namespace vexlo::health
