// Sample reads: the rows of a type decoded into samples, sorted and limited; the anchored changes; route
// locations.
#include "platform/health/HealthDatabase.h"

#include "platform/health/HealthCoding.h"
#include "platform/health/HealthSql.h"
#include "platform/health/RoutePacking.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

// The duration gives range conditions on start_ms a lower bound for samples that began before a
// range and reach into it. A type without a state row gives 0.
qint64 HealthDatabase::longestSampleDuration(ObjectType type)
{
    SQLite::Statement query(*db_, "SELECT max_duration_ms FROM type_state WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    return query.executeStep() ? integerFrom(query, 0) : 0;
}

// Shared by samples and changes. The where and orderAndLimit texts go into the SQL as they are, so
// values must come through binds, in the order of their placeholders. Each branch below decodes
// columns by position, so a change to a SELECT list must be matched in its branch.
std::vector<Sample> HealthDatabase::readSamples(ObjectType type, const QString& where,
                                                const std::vector<QVariant>& binds, const QString& orderAndLimit)
{
    QString sql;
    if (type == ObjectType::workout)
        sql = QStringLiteral("SELECT uuid, activity_type, start_ms, end_ms, duration, statistics, metadata, events, "
                             "zone_groups, source_id FROM workouts");
    else if (type == ObjectType::workoutRoute)
        sql = QStringLiteral("SELECT uuid, workout_uuid, start_ms, end_ms, point_count, source_id, metadata "
                             "FROM workout_routes");
    else
        sql = QStringLiteral("SELECT uuid, type, start_ms, end_ms, value, unit, source_id, workout_uuid, metadata "
                             "FROM quantity_samples");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += u' ' + orderAndLimit;

    SQLite::Statement query(*db_, sql.toStdString());
    // SQLite numbers parameters from 1, so binds[0] fills ?1.
    for (size_t i = 0; i < binds.size(); ++i)
        bindValue(query, static_cast<int>(i + 1), binds[i]);

    // Sources are looked up in the cache, which is reloaded once when an id is missing. An id
    // still unknown after that gets an empty entry from operator[], so the sample is returned with
    // a blank source instead of failing the read.
    const auto source = [&](qint64 id) -> const Caches::SourceEntry& {
        if (!caches_->sources.count(id))
            loadSources(); // written by another connection since
        return caches_->sources[id];
    };

    std::vector<Sample> result;
    while (query.executeStep()) {
        if (type == ObjectType::workout) {
            Workout workout;
            workout.uuid = uuidFrom(query.getColumn(0));
            workout.activityType = static_cast<WorkoutActivityType>(integerFrom(query, 1));
            workout.startDate = dateFrom(integerFrom(query, 2));
            workout.endDate = dateFrom(integerFrom(query, 3));
            workout.duration = realFrom(query, 4);
            // The workout's dates are passed to the decoder, so they must be assigned before this
            // call.
            workout.statistics = coding::decodeStatistics(coding::parseObject(textFrom(query.getColumn(5))),
                                                          workout.startDate, workout.endDate);
            workout.metadata = Metadata(coding::parseObject(textFrom(query.getColumn(6))));
            workout.events = coding::decodeEvents(coding::parseArray(textFrom(query.getColumn(7))));
            workout.zoneGroups = coding::decodeZoneGroups(coding::parseArray(textFrom(query.getColumn(8))));
            const auto& entry = source(integerFrom(query, 9));
            workout.sourceRevision = entry.revision;
            workout.device = entry.device;
            result.emplace_back(std::move(workout));
        } else if (type == ObjectType::workoutRoute) {
            WorkoutRoute route;
            route.uuid = uuidFrom(query.getColumn(0));
            route.workoutUuid = optionalUuidFrom(query.getColumn(1));
            route.startDate = dateFrom(integerFrom(query, 2));
            route.endDate = dateFrom(integerFrom(query, 3));
            route.count = static_cast<int>(integerFrom(query, 4));
            const auto& entry = source(integerFrom(query, 5));
            route.sourceRevision = entry.revision;
            route.device = entry.device;
            route.metadata = Metadata(coding::parseObject(textFrom(query.getColumn(6))));
            result.emplace_back(std::move(route));
        } else {
            QuantitySample sample;
            sample.uuid = uuidFrom(query.getColumn(0));
            sample.type = static_cast<QuantityType>(integerFrom(query, 1));
            sample.startDate = dateFrom(integerFrom(query, 2));
            sample.endDate = dateFrom(integerFrom(query, 3));
            // The column holds the value in the type's canonical unit, whatever unit the row
            // names; the aggregates in SQL depend on that.
            const double value = realFrom(query, 4);
            std::optional<Unit> unit;
            if (const auto text = Sqlite::optionalText(query.getColumn(5)))
                unit = Unit::fromString(*text);
            const Unit canonical = canonicalUnit(sample.type);
            // The value goes through the base unit back into the unit the row names. If the
            // canonical unit were metres and the row named kilometres, 1500 would come out as 1.5
            // km. A missing or incompatible unit leaves the value in the canonical one.
            if (unit && unit->isCompatible(canonical))
                sample.quantity = Quantity(*unit, unit->fromBase(canonical.toBase(value)));
            else
                sample.quantity = Quantity(canonical, value);
            const auto& entry = source(integerFrom(query, 6));
            sample.sourceRevision = entry.revision;
            sample.device = entry.device;
            sample.workoutUuid = optionalUuidFrom(query.getColumn(7));
            sample.metadata = Metadata(coding::parseObject(textFrom(query.getColumn(8))));
            result.emplace_back(std::move(sample));
        }
    }
    return result;
}

std::vector<Sample> HealthDatabase::samples(ObjectType type, const Predicate& predicate, int limit,
                                            const std::vector<SortDescriptor>& sort)
{
    std::vector<QVariant> binds;
    // baseConditions and appendPredicate add to where and binds in step. Placeholders are numbered
    // by position in binds, so nothing may be inserted or reordered between them.
    QStringList where = baseConditions(type, binds);
    appendPredicate(predicate, longestSampleDuration(type), type != ObjectType::workout, where, binds);
    QStringList order;
    for (const auto& descriptor : sort)
        order << QStringLiteral("%1 %2").arg(descriptor.key == SortDescriptor::Key::startDate ? "start_ms" : "end_ms",
                                             descriptor.ascending ? "ASC" : "DESC");
    // The id settles ties between equal dates, so that a limit cuts at the same place each time.
    // With no sort descriptors it is the whole order.
    order << QStringLiteral("id ASC");
    QString tail = QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    // A limit of zero or less means no limit.
    if (limit > 0)
        tail += QStringLiteral(" LIMIT %1").arg(limit);
    return readSamples(type, where.join(QStringLiteral(" AND ")), binds, tail);
}

std::optional<std::pair<QDateTime, QDateTime>> HealthDatabase::startSpan(ObjectType type)
{
    // Two subqueries, so that SQLite answers each from the end of the index.
    std::string sql;
    // Quantity types share one table and need the type filter; workouts and routes each have a
    // table of their own, so the whole table is the span.
    if (quantityType(type))
        sql = "SELECT (SELECT MIN(start_ms) FROM quantity_samples WHERE type = ?1), "
              "(SELECT MAX(start_ms) FROM quantity_samples WHERE type = ?1)";
    else
        sql = std::string("SELECT (SELECT MIN(start_ms) FROM ") + tableOf(type) + "), (SELECT MAX(start_ms) FROM " +
              tableOf(type) + ")";
    SQLite::Statement query(*db_, sql);
    if (quantityType(type))
        query.bind(1, static_cast<int>(type));
    if (!query.executeStep())
        return std::nullopt;
    // MIN over no rows is NULL, so the first column tells whether the type has any samples. When
    // it is set, the maximum is set too.
    const auto first = Sqlite::optionalInteger(query.getColumn(0));
    if (!first)
        return std::nullopt;
    return std::make_pair(dateFrom(*first), dateFrom(integerFrom(query, 1)));
}

// Additions and deletions after the anchor are read as two lists sorted by anchor, then merged
// into one sequence that the limit cuts. The caller passes the returned anchor to the next call to
// continue from there.
HealthDatabase::Changes HealthDatabase::changes(ObjectType type, const Predicate& predicate,
                                                std::optional<qint64> anchor, int limit)
{
    Changes changes;
    // One read transaction: the counter and the rows come from the same snapshot.
    Sqlite::transaction(*db_, Sqlite::Begin::deferred, [&] {
        const qint64 current = integerOf(*db_, "SELECT value FROM counters WHERE name = 'anchor'");
        // Without an anchor the reading starts at 0, before the first change.
        const qint64 after = anchor.value_or(0);

        std::vector<QVariant> binds;
        QStringList where = baseConditions(type, binds);
        appendPredicate(predicate, longestSampleDuration(type), type != ObjectType::workout, where, binds);
        // The value goes in first, so binds.size() is then its own placeholder number: after three
        // earlier binds it becomes the fourth and the condition reads "anchor > ?4".
        binds.emplace_back(after);
        where << QStringLiteral("anchor > ?%1").arg(binds.size());
        QString tail = QStringLiteral("ORDER BY anchor ASC");
        if (limit > 0)
            tail += QStringLiteral(" LIMIT %1").arg(limit);
        // The anchor of each added row, read alongside to merge with the deletions.
        std::vector<qint64> addedAnchors;
        {
            // This query must keep the same conditions, binds, order and limit as the readSamples
            // call below, because addedAnchors[i] is taken as the anchor of changes.added[i]. The
            // surrounding transaction keeps the rows from changing between the two reads.
            QString sql = QStringLiteral("SELECT anchor FROM %1 WHERE %2 %3")
                              .arg(QLatin1String(tableOf(type)), where.join(QStringLiteral(" AND ")), tail);
            SQLite::Statement query(*db_, sql.toStdString());
            for (size_t i = 0; i < binds.size(); ++i)
                bindValue(query, static_cast<int>(i + 1), binds[i]);
            while (query.executeStep())
                addedAnchors.push_back(integerFrom(query, 0));
        }
        changes.added = readSamples(type, where.join(QStringLiteral(" AND ")), binds, tail);

        std::vector<std::pair<qint64, DeletedObject>> deleted;
        // A caller without an anchor holds no earlier results, so deletions are left out and it
        // gets only the samples that exist now.
        if (anchor) {
            // The full limit applies to each list, since the first changes in merged order may all
            // come from either one.
            SQLite::Statement query(*db_, "SELECT anchor, uuid FROM deleted_objects WHERE type = ?1 AND anchor > ?2 "
                                          "ORDER BY anchor ASC" +
                                              std::string(limit > 0 ? " LIMIT " + std::to_string(limit) : ""));
            query.bind(1, static_cast<int>(type));
            query.bind(2, static_cast<int64_t>(after));
            while (query.executeStep())
                deleted.push_back({integerFrom(query, 0), {uuidFrom(query.getColumn(1)), type}});
        }

        // Merge by anchor and cut at the limit.
        std::vector<Sample> added;
        size_t a = 0;
        size_t d = 0;
        qint64 last = current;
        int taken = 0;
        // With added anchors 5 and 9, a deletion at 7 and a limit of 2, the loop takes 5 and then
        // 7, and the returned anchor is 7; the sample at 9 is left for the next call. With no
        // limit all three are taken and the anchor is the current counter.
        while ((a < addedAnchors.size() || d < deleted.size()) && (limit <= 0 || taken < limit)) {
            // The smaller anchor goes first, and an exhausted list yields to the other. On equal
            // anchors the deletion is taken.
            const bool takeAdded =
                d >= deleted.size() || (a < addedAnchors.size() && addedAnchors[a] < deleted[d].first);
            if (takeAdded) {
                last = addedAnchors[a];
                added.push_back(std::move(changes.added[a]));
                ++a;
            } else {
                last = deleted[d].first;
                changes.deleted.push_back(deleted[d].second);
                ++d;
            }
            ++taken;
        }
        // Samples beyond the cut are dropped here, as only those moved into the merged list are
        // handed out.
        changes.added = std::move(added);
        // Cut at the limit: continue after the last change handed out; otherwise everything up to now was seen.
        changes.anchor = (limit > 0 && taken >= limit) ? last : current;
    });
    return changes;
}

// An unknown route gives nullopt, while a known route with nothing in the requested range gives an
// empty vector.
std::optional<std::vector<Location>> HealthDatabase::routeLocations(const QUuid& route, int offset, int limit)
{
    const std::string key = blob(route);
    SQLite::Statement find(*db_, "SELECT id FROM workout_routes WHERE uuid = ?1");
    find.bind(1, key.data(), static_cast<int>(key.size()));
    if (!find.executeStep())
        return std::nullopt;
    const int64_t id = integerFrom(find, 0);
    // The runs that hold locations offset .. offset + limit - 1, each cut to that range.
    const int64_t first = std::max(0, offset);
    // The end is exclusive: offset 10 with limit 5 covers 10 to 14. Zero or a negative limit reads
    // to the end of the route, and the sum is made in 64 bits so that large arguments do not
    // overflow.
    const int64_t last = limit > 0 ? first + limit : std::numeric_limits<int64_t>::max();
    // A run that begins before the offset can still contain it, so the search reaches back by less
    // than one run length. If runs held 100 locations and first were 250, the bound would be 150:
    // the run at 200 is read, the one at 100 is skipped because it ends at 199. This needs runs of
    // at most locationsPerRun locations.
    SQLite::Statement query(*db_, "SELECT first_seq, locations FROM route_runs WHERE route_id = ?1 AND first_seq < ?2 "
                                  "AND first_seq > ?3 - ?4 ORDER BY first_seq");
    query.bind(1, id);
    query.bind(2, last);
    query.bind(3, first);
    query.bind(4, static_cast<int64_t>(packing::locationsPerRun));
    std::vector<Location> locations;
    while (query.executeStep()) {
        const int64_t runStart = integerFrom(query, 0);
        const SQLite::Column column = query.getColumn(1);
        // QByteArray copies the bytes, since SQLite's blob pointer is valid only until the
        // statement moves on.
        const QByteArray packed(static_cast<const char*>(column.getBlob()), column.getBytes());
        auto run = packing::unpackLocations(packed);
        // A run that cannot be unpacked fails the whole read, so a gap in the route is never
        // returned as if it were complete.
        if (!run)
            throw std::runtime_error("unreadable route locations");
        for (size_t i = 0; i < run->size(); ++i) {
            // A location's place in the route is the run's first number plus its index, which
            // trims the first and last runs to the requested range.
            const int64_t seq = runStart + static_cast<int64_t>(i);
            if (seq >= first && seq < last)
                locations.push_back((*run)[i]);
        }
    }
    return locations;
}

} // namespace vexlo::health
