// Queries: the lists, counts and records the screens ask for, and the search.
#include "app/workouts/store/WorkoutRepository.h"

#include "app/workouts/store/WorkoutRowCoding.h"
#include "platform/core/Clock.h"

#include <QSet>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <set>
#include <variant>

namespace vexlo {

using namespace workoutrows;

namespace {

/// "?N", the numbered SQL parameter. Appended rather than "?" + text, which GCC 12 at -O2 wrongly reports as an
/// overlapping copy (-Wrestrict).
std::string parameter(size_t number)
{
    std::string text = "?";
    text += std::to_string(number);
    return text;
}

using Bound = std::variant<double, std::string>;

// The position in the list is the parameter number: values[0] goes to ?1, values[1] to ?2. Whoever
// builds the SQL must therefore push a value first and name its number afterwards, as searchSql
// does.
void bindAll(SQLite::Statement& statement, const std::vector<Bound>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const int index = int(i) + 1;
        if (const auto* number = std::get_if<double>(&values[i]))
            statement.bind(index, *number);
        else
            statement.bind(index, std::get<std::string>(values[i]));
    }
}

// True for an empty text as well, since no character fails the test.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Queries ----------------------------------------------------------------------------------------------------

QList<WorkoutData> WorkoutRepository::queryWorkouts(const QString& failureText, const std::string& sql,
                                                    const std::function<void(SQLite::Statement&)>& bind, int stopAfter)
{
    QList<WorkoutData> result;
    // The lock is held until the method returns, so preparing, binding and reading each row happen
    // under it. The bind callback runs inside it too.
    std::lock_guard lock(connection_->mutex);
    // A closed database gives the same empty list as a query that found nothing.
    if (!connection_->db)
        return result;
    try {
        SQLite::Statement statement(*connection_->db, sql);
        // An empty function is allowed for SQL without parameters, as getAll passes it; calling it
        // unchecked would throw std::bad_function_call.
        if (bind)
            bind(statement);
        while (statement.executeStep()) {
            // The inner try keeps a bad column local to its row: the loop goes on with the next
            // step. Other exceptions leave the loop for the outer handler.
            try {
                // A row that decodes to nothing is passed over without a log entry and does not
                // count towards stopAfter.
                if (auto workout = workoutFromRow(statement)) {
                    result.append(std::move(*workout));
                    // A stopAfter of zero or less means no cap; queryOneWorkout passes 1.
                    if (stopAfter > 0 && result.size() >= stopAfter)
                        break;
                }
            } catch (const Sqlite::ColumnError& e) {
                // One row of another program's making must not hide every other workout.
                logFailure(
                    QStringLiteral("%1skipped row %2: %3").arg(failureText, rowIdForLog(statement), describe(e)));
            }
        }
    } catch (const std::exception& e) {
        logFailure(failureText + describe(e));
        // Rows gathered before the failure are dropped, so a caller never takes a list cut off
        // halfway for the whole answer.
        return {};
    }
    return result;
}

std::optional<WorkoutData> WorkoutRepository::queryOneWorkout(const QString& failureText, const std::string& sql)
{
    // The first row that decodes, as a list query would give it.
    const QList<WorkoutData> rows = queryWorkouts(failureText, sql, {}, 1);
    // No database, a failed query and no decoded row all end here as nullopt; only the log tells a
    // failure from an empty table.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<WorkoutData> WorkoutRepository::getAll()
{
    return queryWorkouts(QStringLiteral("Failed to getAll: "), selectWorkouts("ORDER BY \"startDate\" DESC"), {});
}

qint64 WorkoutRepository::count()
{
    // Counts table rows without decoding them, so the number can exceed the size of getAll(),
    // which leaves out rows it cannot decode. Zero also stands for a closed database or a failure.
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return 0;
    try {
        SQLite::Statement statement(*connection_->db, "SELECT count(*) FROM \"workouts\"");
        if (!statement.executeStep())
            return 0;
        return Sqlite::requireInteger(statement.getColumn(0));
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to count: ") + describe(e));
        return 0;
    }
}

std::optional<WorkoutData> WorkoutRepository::mostRecentWorkout()
{
    return queryOneWorkout(QStringLiteral("Failed to query mostRecentWorkout: "),
                           selectWorkouts("ORDER BY \"startDate\" DESC LIMIT 1"));
}

QList<WorkoutData> WorkoutRepository::recentWorkouts(int limit, std::optional<WorkoutType> ofType)
{
    const QString failure = QStringLiteral("Failed to query recentWorkouts(limit:%1, ofType:%2): ")
                                .arg(limit)
                                .arg(ofType ? rawValue(*ofType) : QStringLiteral("any"));
    // The limit is ?2 when a kind is given and ?1 when not. The branches of the bind callback
    // below must mirror this choice.
    const std::string sql = selectWorkouts(ofType ? "WHERE \"workoutType\" = ?1 ORDER BY \"startDate\" DESC LIMIT ?2"
                                                  : "ORDER BY \"startDate\" DESC LIMIT ?1");
    // Capturing by reference works because queryWorkouts calls the callback before it returns and
    // does not outlive these locals.
    return queryWorkouts(failure, sql, [&](SQLite::Statement& statement) {
        if (ofType) {
            statement.bind(1, utf8(rawValue(*ofType)));
            statement.bind(2, limit);
        } else {
            statement.bind(1, limit);
        }
    });
}

QList<WorkoutData> WorkoutRepository::workouts(const QDateTime& from, const QDateTime& to)
{
    // Both ends are inclusive here: a workout that starts exactly at `to` is listed. Two ranges
    // that share a bound would both return it, unlike those of workoutsBetween.
    return queryWorkouts(
        QStringLiteral("Failed to query workouts(from:to:): "),
        selectWorkouts("WHERE \"startDate\" >= ?1 AND \"startDate\" <= ?2 ORDER BY \"startDate\" DESC"),
        [&](SQLite::Statement& statement) {
            statement.bind(1, secondsSince1970(from));
            statement.bind(2, secondsSince1970(to));
        });
}

QList<WorkoutData> WorkoutRepository::workoutsBetween(const QDateTime& from, const QDateTime& to)
{
    // Invalid bounds end here, before any SQL runs. The range is half-open, so a workout on the
    // border of two adjoining ranges belongs to the later one alone.
    if (!from.isValid() || !to.isValid())
        return {};
    return queryWorkouts(QStringLiteral("Failed to query workouts(between:and:): "),
                         selectWorkouts("WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY \"startDate\" DESC"),
                         [&](SQLite::Statement& statement) {
                             statement.bind(1, secondsSince1970(from));
                             statement.bind(2, secondsSince1970(to));
                         });
}

QList<WorkoutData> WorkoutRepository::workoutsInYear(int year)
{
    // The year is that of the calendar's time zone, not of UTC. At UTC+2, 2024 begins at 22:00 UTC
    // on 31 December 2023, so a workout at 22:30 UTC that evening counts for 2024.
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate first(year, 1, 1);
    const QDate next(year + 1, 1, 1);
    // QDate has no year 0, so year 0 fails on its first day and year -1 on the first day of the
    // next; both give an empty list.
    if (!first.isValid() || !next.isValid())
        return {};
    return workoutsBetween(first.startOfDay(zone), next.startOfDay(zone));
}

QList<QHash<QString, int>> WorkoutRepository::monthKindCounts(int year)
{
    // The result has twelve entries on every path, January at index 0, so callers can index it by
    // month even after a failure.
    QList<QHash<QString, int>> counts(12);
    const QTimeZone zone = Calendar::current().timeZone;
    QList<QDateTime> bounds;
    // Thirteen instants enclose twelve months: bounds[m] starts month m and bounds[m + 1] is its
    // exclusive end. The thirteenth is 1 January of the next year, which closes December.
    for (int month = 1; month <= 13; ++month) {
        const QDate first = month <= 12 ? QDate(year, month, 1) : QDate(year + 1, 1, 1);
        bounds.append(first.isValid() ? first.startOfDay(zone) : QDateTime());
        if (!bounds.last().isValid())
            return counts;
    }
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return counts;
    try {
        SQLite::Statement statement(*connection_->db,
                                    "SELECT \"workoutType\", count(*) FROM \"workouts\" WHERE "
                                    "\"startDate\" >= ?1 AND \"startDate\" < ?2 GROUP BY \"workoutType\"");
        for (int month = 0; month < 12; ++month) {
            // One prepared statement serves all twelve months. SQLite refuses new bindings on a
            // statement that has been stepped and not reset, so the reset must come before the
            // binds.
            statement.reset();
            statement.bind(1, secondsSince1970(bounds[month]));
            statement.bind(2, secondsSince1970(bounds[month + 1]));
            while (statement.executeStep()) {
                // A kind that is no text is no workout the list could show.
                const SQLite::Column type = statement.getColumn(0);
                if (type.getType() == SQLite::TEXT)
                    counts[month][requireKind(type)] += int(statement.getColumn(1).getInt64());
            }
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to query monthKindCounts(inYear: %1): ").arg(year) + describe(e));
        // A fresh list replaces the months already counted, so a failure shows as no counts rather
        // than as part of a year.
        return QList<QHash<QString, int>>(12);
    }
    return counts;
}

QList<WorkoutData> WorkoutRepository::previousWorkouts(const QString& ofType, const IndoorFilter& indoor,
                                                       const QDateTime& before, int limit)
{
    // The start must lie strictly before `before`, so a workout whose own start is passed in does
    // not appear among its predecessors.
    std::string where = "WHERE \"workoutType\" = ?1 AND \"startDate\" < ?2";
    // The filter has three states. Unset adds no condition; set but holding nothing asks for rows
    // where isIndoor is NULL; set to true or false asks for 1 or 0. The optional parameter has the
    // last number, ?4, so the limit stays ?3 in all of them.
    if (indoor)
        where += *indoor ? " AND \"isIndoor\" IS ?4" : " AND \"isIndoor\" IS NULL";
    return queryWorkouts(QStringLiteral("Failed to query previousWorkouts(ofType:%1): ").arg(ofType),
                         selectWorkouts(where + " ORDER BY \"startDate\" DESC LIMIT ?3"),
                         [&](SQLite::Statement& statement) {
                             statement.bind(1, utf8(ofType));
                             statement.bind(2, secondsSince1970(before));
                             statement.bind(3, limit);
                             // Bound only when the SQL names ?4. Binding a number the statement
                             // lacks makes SQLiteCpp throw, and the whole query would come back
                             // empty.
                             if (indoor && *indoor)
                                 statement.bind(4, **indoor ? 1 : 0);
                         });
}

QList<WorkoutSummaryRow> WorkoutRepository::workoutSummaries(const QDateTime& from, const QDateTime& to)
{
    const QString failure = QStringLiteral("Failed to query workoutSummaries(from:to:): ");
    QList<WorkoutSummaryRow> result;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return result;
    try {
        // Reads nine columns instead of the full record and runs oldest first, unlike the workout
        // lists. summaryFromRow gets only the statement, so a change to this column list must be
        // matched there.
        SQLite::Statement statement(*connection_->db,
                                    "SELECT \"id\", \"workoutType\", \"startDate\", \"duration\", \"distance\", "
                                    "\"activeEngery\", \"elevationGain\", \"averageHeartRate\", \"averagePace\" FROM "
                                    "\"workouts\" WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY "
                                    "\"startDate\" ASC");
        statement.bind(1, secondsSince1970(from));
        statement.bind(2, secondsSince1970(to));
        while (statement.executeStep()) {
            // The same rule as in queryWorkouts: a bad column costs its own row, any other
            // exception the whole list.
            try {
                if (auto row = summaryFromRow(statement))
                    result.append(std::move(*row));
            } catch (const Sqlite::ColumnError& e) {
                logFailure(QStringLiteral("%1skipped row %2: %3").arg(failure, rowIdForLog(statement), describe(e)));
            }
        }
    } catch (const std::exception& e) {
        logFailure(failure + describe(e));
        return {};
    }
    return result;
}

std::optional<WorkoutData> WorkoutRepository::longestDurationWorkout()
{
    // SQLite sorts NULL below every value, so in descending order a row without a duration comes
    // first only when no row has one.
    return queryOneWorkout(QStringLiteral("Failed to query longestDurationWorkout: "),
                           selectWorkouts("ORDER BY \"duration\" DESC LIMIT 1"));
}

std::optional<WorkoutData> WorkoutRepository::longestDistanceWorkout()
{
    // The condition drops both NULL and zero, so a history without distances gives no record
    // instead of a record of 0.
    return queryOneWorkout(QStringLiteral("Failed to query longestDistanceWorkout: "),
                           selectWorkouts("WHERE \"distance\" > 0 ORDER BY \"distance\" DESC LIMIT 1"));
}

std::optional<WorkoutData> WorkoutRepository::fastestPaceWorkout()
{
    // A smaller pace is faster, hence the ascending order; without the test for > 0 a stored zero
    // would win. The <> comparison also leaves out rows whose workoutType is NULL.
    return queryOneWorkout(
        QStringLiteral("Failed to query fastestPaceWorkout: "),
        selectWorkouts(
            "WHERE \"averagePace\" > 0 AND \"workoutType\" <> 'Cycling' ORDER BY \"averagePace\" ASC LIMIT 1"));
}

std::optional<WorkoutData> WorkoutRepository::mostCaloriesWorkout()
{
    return queryOneWorkout(QStringLiteral("Failed to query mostCaloriesWorkout: "),
                           selectWorkouts("WHERE \"activeEngery\" > 0 ORDER BY \"activeEngery\" DESC LIMIT 1"));
}

std::optional<double> WorkoutRepository::highestObservedMaxHeartRate()
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return std::nullopt;
    try {
        // An aggregate returns one row even when nothing matches, with NULL in it. The column is
        // therefore read as an optional value.
        SQLite::Statement statement(
            *connection_->db,
            "SELECT max(\"maxHeartRate\") FROM \"workouts\" WHERE \"maxHeartRate\" IS NOT NULL LIMIT 1");
        if (!statement.executeStep())
            return std::nullopt;
        return optionalReal(statement.getColumn(0));
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to query highestObservedMaxHeartRate: ") + describe(e));
        return std::nullopt;
    }
}

QList<int> WorkoutRepository::availableYears()
{
    QList<int> years;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return years;
    const QTimeZone zone = Calendar::current().timeZone;
    try {
        // One step down the start-date index a year: the newest start before the year found last names the next
        // year, so a long history costs its number of years, not its number of workouts. Only numbers compare
        // below the bound; a NULL or a text is no date and is passed over.
        SQLite::Statement statement(*connection_->db, "SELECT \"startDate\" FROM \"workouts\" WHERE \"startDate\" < ?1 "
                                                      "ORDER BY \"startDate\" DESC LIMIT 1");
        double before = std::numeric_limits<double>::infinity();
        // With starts in March 2024, January 2024 and June 2021, the first probe finds March 2024
        // and lowers the bound to 1 January 2024. The second finds June 2021, passing 2023 and
        // 2022 unasked, and the third finds nothing. The years come out newest first.
        while (true) {
            statement.reset();
            statement.bind(1, before);
            if (!statement.executeStep())
                break;
            const SQLite::Column column = statement.getColumn(0);
            // Read before the date conversion, because the handler below needs the raw number when
            // the conversion throws.
            const double seconds = column.getDouble();
            QDateTime start;
            try {
                start = requireDate(column);
            } catch (const Sqlite::ColumnError& e) {
                // A number too far out to be a date: the next probe starts below it.
                logFailure(QStringLiteral("Failed to query availableYears: skipped a start date: ") + describe(e));
                // The comparison in the SQL is strict, so the next probe cannot return this value
                // again. That keeps the loop moving and also passes over other rows with the same
                // start.
                before = seconds;
                continue;
            }
            const int year = start.toTimeZone(zone).date().year();
            const QDateTime yearStart = QDate(year, 1, 1).startOfDay(zone);
            years.append(year);
            // Without a valid first instant there is no bound for the next probe, so the walk ends
            // with the years found so far.
            if (!yearStart.isValid())
                break;
            // A start that lies before its year's first instant (a gap at midnight) still ends the year.
            before = std::min(seconds, secondsSince1970(yearStart));
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to query availableYears: ") + describe(e));
        return {};
    }
    return years;
}

std::optional<std::pair<qint64, qint64>> WorkoutRepository::changeStamp()
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return std::nullopt;
    try {
        // data_version moves when another connection commits; this connection's own writes show in its changes.
        const qint64 others = connection_->db->execAndGet("PRAGMA data_version").getInt64();
        // Both halves belong to this connection, so stamps are comparable only while it stays
        // open. A change in either half signals a write; nullopt means that no stamp could be
        // taken, not that nothing changed.
        return std::pair{others, qint64(sqlite3_total_changes64(connection_->db->getHandle()))};
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to query changeStamp: ") + describe(e));
        return std::nullopt;
    }
}

QStringList WorkoutRepository::distinctWorkoutTypes()
{
    QStringList types;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return types;
    try {
        // The stored texts are returned as they are, in no promised order. DISTINCT yields NULL as
        // a value too, which the type test below drops.
        SQLite::Statement statement(*connection_->db, "SELECT DISTINCT \"workoutType\" FROM \"workouts\"");
        while (statement.executeStep()) {
            const SQLite::Column column = statement.getColumn(0);
            if (column.getType() == SQLite::TEXT)
                types.append(QString::fromUtf8(column.getText(), column.getBytes()));
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to query distinctWorkoutTypes: ") + describe(e));
        return {};
    }
    return types;
}

namespace {

/// The search's SELECT: its ranges, a coarse filter of its kinds and its order, every value bound into `values`.
std::string searchSql(const WorkoutSearchQuery& query, std::vector<Bound>& values)
{
    std::vector<std::string> conditions;
    // The value is pushed first, so the list's new size is its parameter number. With only a start
    // date and a maximum distance set, the conditions read "startDate" >= ?1 and "distance" <= ?2.
    const auto condition = [&](const char* sql, Bound value) {
        values.push_back(std::move(value));
        conditions.push_back(std::string(sql) + std::to_string(values.size()));
    };
    if (query.startDate)
        condition("\"startDate\" >= ?", secondsSince1970(*query.startDate));
    // The end date is exclusive, while the distance and duration bounds below are inclusive. A
    // NULL column fails either comparison, so a maximum distance also leaves out workouts without
    // a distance.
    if (query.endDate)
        condition("\"startDate\" < ?", secondsSince1970(*query.endDate));
    if (query.minDistanceMeters)
        condition("\"distance\" >= ?", *query.minDistanceMeters);
    if (query.maxDistanceMeters)
        condition("\"distance\" <= ?", *query.maxDistanceMeters);
    if (query.minDuration)
        condition("\"duration\" >= ?", *query.minDuration);
    if (query.maxDuration)
        condition("\"duration\" <= ?", *query.maxDuration);

    // A coarse kind filter in SQL, so that a search for one kind does not read every row: each entry is bound,
    // with its LIKE wildcards escaped. SQLite folds only ASCII letters and refuses very long patterns, so the
    // filter is used only when every entry is short ASCII text; the exact check below still decides.
    QStringList entries;
    for (const QString& entry : query.activityTypes) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries.append(trimmed);
    }
    if (!query.activityTypes.isEmpty()) {
        if (entries.isEmpty()) {
            // Kinds were given but all were blank: the constant 0 is false and matches no row. An
            // empty list, by contrast, adds no kind condition at all.
            conditions.emplace_back("0");
        } else if (std::all_of(entries.begin(), entries.end(),
                               [](const QString& e) { return e.size() <= 1000 && isAscii(e); })) {
            std::string any;
            // Each entry is tested in both directions: "Run" is found within a stored "Running",
            // and a stored "Running" within the entry "Trail Running". The first test needs the
            // entry escaped as a pattern (p), the second takes it raw as the text searched (q).
            for (const QString& entry : entries) {
                values.emplace_back(utf8(WorkoutRepository::escapeLikePattern(entry)));
                const std::string p = parameter(values.size());
                values.emplace_back(utf8(entry));
                const std::string q = parameter(values.size());
                if (!any.empty())
                    any += " OR ";
                any.append("\"workoutType\" LIKE '%' || ").append(p).append(" || '%' ESCAPE '\\' OR ").append(q);
                // Here the stored kind is the pattern, so its own wildcards are escaped. The
                // backslash is doubled first; done last, it would double the ones just added
                // before % and _.
                any += " LIKE '%' || replace(replace(replace(\"workoutType\", '\\', '\\\\'), '%', '\\%'), '_', "
                       "'\\_') || '%' ESCAPE '\\'";
            }
            // AND binds tighter than OR in SQL. Without the parentheses, a match on a later
            // alternative would let a row past the date and distance conditions.
            conditions.push_back("(" + any + ")");
        }
    }

    const char* order = "\"startDate\" DESC";
    // The order is picked from fixed texts because a bound parameter cannot stand for a column
    // name. Sorting by distance, pace or calories also narrows the result to rows where that value
    // is above zero.
    switch (query.sort) {
    case WorkoutSearchQuery::Sort::newest:
        break;
    case WorkoutSearchQuery::Sort::longestDuration:
        order = "\"duration\" DESC";
        break;
    case WorkoutSearchQuery::Sort::longestDistance:
        conditions.emplace_back("\"distance\" > 0");
        order = "\"distance\" DESC";
        break;
    case WorkoutSearchQuery::Sort::fastestPace:
        conditions.emplace_back("\"averagePace\" > 0");
        order = "\"averagePace\" ASC";
        break;
    case WorkoutSearchQuery::Sort::mostCalories:
        conditions.emplace_back("\"activeEngery\" > 0");
        order = "\"activeEngery\" DESC";
        break;
    }
    std::string where;
    for (const auto& part : conditions)
        where += (where.empty() ? "WHERE " : " AND ") + part;
    return selectWorkouts(where + (where.empty() ? "" : " ") + "ORDER BY " + order);
}

} // namespace

QList<WorkoutData> WorkoutRepository::search(const WorkoutSearchQuery& query, int offset, int count)
{
    std::vector<Bound> values;
    // SQL handles the ranges, a rough kind filter and the order; the loop below decides kind, hour
    // and weekday. Offset and limit stay out of the SQL, since there they would count rows the
    // loop still rejects.
    const std::string sql = searchSql(query, values);

    // One hour bound is enough to turn the check on, and the other falls back to the edge of the
    // day: a start hour of 18 alone means 18 to 23.
    const bool hourCheck = query.startHour || query.endHour;
    const int startHour = query.startHour.value_or(0);
    const int endHour = query.endHour.value_or(23);
    const bool dayCheck = !query.daysOfWeek.isEmpty();
    const QSet<int> days(query.daysOfWeek.begin(), query.daysOfWeek.end());
    const int skip = std::max(0, offset);
    // The walk ends at the query's own limit or at the page's end, whichever comes first.
    int limit = query.limit ? std::max(1, *query.limit) : -1;
    // A negative count means no page size. With offset 20, count 10 and a query limit of 25, the
    // page would end at 30 but the walk stops at match 25, which returns matches 21 to 25.
    if (count >= 0) {
        const int pageEnd =
            count > std::numeric_limits<int>::max() - skip ? std::numeric_limits<int>::max() : skip + count;
        limit = limit < 0 ? pageEnd : std::min(limit, pageEnd);
    }
    // Nothing can be returned when the walk would end at or before the offset. Zero must be caught
    // here, because the loop takes only a positive limit as a limit.
    if (limit == 0 || (limit > 0 && limit <= skip))
        return {};
    int matched = 0;
    const QTimeZone zone = Calendar::current().timeZone;
    const QString failure = QStringLiteral("Failed to run search: ");

    QList<WorkoutData> result;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return result;
    try {
        SQLite::Statement statement(*connection_->db, sql);
        bindAll(statement, values);
        while (statement.executeStep()) {
            try {
                // Columns 1 and 2 are read by position as kind and start date, so this depends on
                // the column order of selectWorkouts. Rejected rows are thus dropped before the
                // full record is decoded.
                const QString type = requireKind(statement.getColumn(1));
                if (!query.matchesActivity(type))
                    continue;
                if (hourCheck || dayCheck) {
                    const QDateTime local = requireDate(statement.getColumn(2)).toTimeZone(zone);
                    if (hourCheck) {
                        const int hour = local.time().hour();
                        // A start hour above the end hour wraps past midnight: 22 to 5 accepts 23
                        // and 3 but not 12. The end hour counts in full, so an end of 9 still
                        // admits 9:59.
                        const bool inside = startHour <= endHour ? (hour >= startHour && hour <= endHour)
                                                                 : (hour >= startHour || hour <= endHour);
                        if (!inside)
                            continue;
                    }
                    // Qt numbers Monday 1 to Sunday 7, while the query counts from Sunday as 1.
                    // The formula turns Sunday into 7 % 7 + 1 = 1, Monday into 2 and Saturday into
                    // 7.
                    if (dayCheck && !days.contains(local.date().dayOfWeek() % 7 + 1))
                        continue;
                }
                auto workout = workoutFromRow(statement);
                if (!workout)
                    continue;
                // Matches before the offset are counted but not kept, so `matched` is a position
                // in the whole result, as is the limit it is compared with. Rows that fail to
                // decode take no position and leave no gap in a page.
                if (++matched > skip)
                    result.append(std::move(*workout));
                if (limit > 0 && matched >= limit)
                    break;
            } catch (const Sqlite::ColumnError& e) {
                logFailure(QStringLiteral("%1skipped row %2: %3").arg(failure, rowIdForLog(statement), describe(e)));
            }
        }
    } catch (const std::exception& e) {
        logFailure(failure + describe(e));
        return {};
    }
    return result;
}

} // namespace vexlo
