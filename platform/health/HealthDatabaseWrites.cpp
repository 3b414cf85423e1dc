// Writes: batches of samples, workouts and routes, and deletions, each in one transaction that also moves the
// change anchor and the types' versions.
#include "platform/health/HealthDatabase.h"

#include "platform/health/HealthCoding.h"
#include "platform/health/HealthSql.h"
#include "platform/health/RoutePacking.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

namespace {

// Hands out change anchors and notes touched types for one transaction; it writes nothing until
// finish(). If an exception ends the transaction first, the stored counter keeps its old value and
// the same anchors are handed out again next time.
class WriteSession
{
public:
    explicit WriteSession(SQLite::Database& db) : db_(db)
    {
        // The counter holds the last anchor used, so numbering starts one above it: with 41
        // stored, the first takeAnchor() gives 42. The read must happen inside the write
        // transaction, or another writer could take the same numbers.
        nextAnchor_ = integerOf(db_, "SELECT value FROM counters WHERE name = 'anchor'") + 1;
    }

    qint64 takeAnchor() { return nextAnchor_++; }
    qint64 peekAnchor() const { return nextAnchor_; }
    // For callers that numbered `count` rows in SQL starting from peekAnchor(); without it the
    // next takeAnchor() would repeat those numbers.
    void skipAnchors(qint64 count) { nextAnchor_ += count; }

    // Keeps one entry per type with the longest duration seen. Deletions pass no duration: the
    // entry is still created, with 0, so the type's version moves while its stored maximum stays.
    void touch(ObjectType type, qint64 durationMs = 0)
    {
        auto& longest = touched_[static_cast<int>(type)];
        longest = std::max(longest, durationMs);
    }

    // Call once, as the last step of the transaction, after every anchor is taken and every type
    // touched.
    void finish()
    {
        SQLite::Statement counter(db_, "UPDATE counters SET value = ?1 WHERE name = 'anchor'");
        // nextAnchor_ is the next free number, so one less is the last one used. When no anchor
        // was taken this writes back the value that was read.
        counter.bind(1, static_cast<int64_t>(nextAnchor_ - 1));
        counter.exec();
        // A type seen for the first time starts at version 1; a known one goes up by one per
        // transaction, however many objects changed. The maximum duration only grows, even when
        // the longest object is deleted.
        SQLite::Statement state(db_, "INSERT INTO type_state (type, version, max_duration_ms) VALUES (?1, 1, ?2) "
                                     "ON CONFLICT (type) DO UPDATE SET version = version + 1, "
                                     "max_duration_ms = MAX(max_duration_ms, excluded.max_duration_ms)");
        for (const auto& [type, longest] : touched_) {
            state.bind(1, type);
            state.bind(2, static_cast<int64_t>(longest));
            state.exec();
            state.reset();
        }
    }

private:
    SQLite::Database& db_;
    qint64 nextAnchor_ = 1;
    std::map<int, qint64> touched_;
};

// Equal dates pass, so objects of zero length are allowed. Callers rely on the exception to
// abandon the whole transaction, not just the one object.
void checkDates(const QDateTime& start, const QDateTime& end, const char* what)
{
    if (!start.isValid() || !end.isValid())
        throw WriteError(std::string(what) + " without valid dates");
    if (end < start)
        throw WriteError(std::string(what) + " ends before it starts");
}

/// The id of a source and device in the sources table, made on first use.
using SourceIdOf = std::function<qint64(const SourceRevision&, const std::optional<Device>&)>;

void insertWorkouts(SQLite::Database& db, WriteSession& session, const std::vector<Workout>& workouts,
                    const SourceIdOf& sourceIdOf)
{
    // Prepared once and reused for each row. reset() keeps the old bindings, so each optional
    // column needs an explicit NULL bind below, or a row would inherit the value of the row before
    // it.
    SQLite::Statement insert(db, "INSERT INTO workouts (uuid, activity_type, start_ms, end_ms, duration, "
                                 "statistics, metadata, events, zone_groups, source_id, anchor) VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    for (const auto& workout : workouts) {
        checkDates(workout.startDate, workout.endDate, "workout");
        if (workout.uuid.isNull())
            throw WriteError("workout without UUID");
        bindUuid(insert, 1, workout.uuid);
        insert.bind(2, static_cast<int>(workout.activityType));
        // The casts to int64_t pick one bind overload: qint64 is long long, which on some
        // platforms is a different type from int64_t and would make the call ambiguous.
        insert.bind(3, static_cast<int64_t>(ms(workout.startDate)));
        insert.bind(4, static_cast<int64_t>(ms(workout.endDate)));
        insert.bind(5, workout.duration);
        // bind() copies the string, so passing a temporary is fine even though exec() runs later.
        insert.bind(6, coding::compact(coding::encodeStatistics(workout.statistics)).toStdString());
        if (workout.metadata.isEmpty())
            insert.bind(7);
        else
            insert.bind(7, coding::compact(workout.metadata.object()).toStdString());
        insert.bind(8, coding::compact(coding::encodeEvents(workout.events)).toStdString());
        insert.bind(9, coding::compact(coding::encodeZoneGroups(workout.zoneGroups)).toStdString());
        insert.bind(10, static_cast<int64_t>(sourceIdOf(workout.sourceRevision, workout.device)));
        // Anchors follow the order of the vector, one per row.
        insert.bind(11, static_cast<int64_t>(session.takeAnchor()));
        insert.exec();
        insert.reset();
        session.touch(ObjectType::workout, ms(workout.endDate) - ms(workout.startDate));
    }
}

void insertRoutes(SQLite::Database& db, WriteSession& session,
                  const std::vector<HealthDatabase::WriteBatch::Route>& routes, const SourceIdOf& sourceIdOf)
{
    SQLite::Statement insert(db, "INSERT INTO workout_routes (uuid, workout_uuid, start_ms, end_ms, "
                                 "point_count, source_id, anchor, metadata) VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    SQLite::Statement run(db, "INSERT INTO route_runs (route_id, first_seq, locations) VALUES (?1, ?2, ?3)");
    for (const auto& entry : routes) {
        const WorkoutRoute& route = entry.route;
        checkDates(route.startDate, route.endDate, "route");
        if (route.uuid.isNull())
            throw WriteError("route without UUID");
        bindUuid(insert, 1, route.uuid);
        if (route.workoutUuid)
            bindUuid(insert, 2, *route.workoutUuid);
        else
            insert.bind(2);
        insert.bind(3, static_cast<int64_t>(ms(route.startDate)));
        insert.bind(4, static_cast<int64_t>(ms(route.endDate)));
        // A route may come without locations; it then gets a count of 0 and no rows in route_runs.
        insert.bind(5, static_cast<int64_t>(entry.locations.size()));
        insert.bind(6, static_cast<int64_t>(sourceIdOf(route.sourceRevision, route.device)));
        insert.bind(7, static_cast<int64_t>(session.takeAnchor()));
        if (route.metadata.isEmpty())
            insert.bind(8);
        else
            insert.bind(8, coding::compact(route.metadata.object()).toStdString());
        insert.exec();
        insert.reset();
        // Must be read straight after the route's own insert. sourceIdOf may add a source row,
        // which also changes the last row id, but it has already run by now.
        const int64_t routeId = db.getLastInsertRowid();
        // Checked before any run is packed. The route row is already inserted at this point, and
        // the exception takes it back with the rest of the transaction.
        for (const auto& location : entry.locations) {
            if (!location.timestamp.isValid())
                throw WriteError("route location without a time");
        }
        const std::span<const Location> locations(entry.locations);
        // Splits the locations into blocks of at most locationsPerRun; first_seq is the index of a
        // block's first location. If a block held 100, 250 locations would give blocks starting at
        // 0, 100 and 200, the last with 50.
        for (size_t first = 0; first < locations.size(); first += packing::locationsPerRun) {
            const QByteArray packed = packing::packLocations(
                locations.subspan(first, std::min<size_t>(packing::locationsPerRun, locations.size() - first)));
            run.bind(1, routeId);
            run.bind(2, static_cast<int64_t>(first));
            run.bind(3, packed.constData(), static_cast<int>(packed.size()));
            run.exec();
            run.reset();
        }
        session.touch(ObjectType::workoutRoute, ms(route.endDate) - ms(route.startDate));
    }
}

void insertQuantities(SQLite::Database& db, WriteSession& session, const std::vector<QuantitySample>& quantities,
                      const SourceIdOf& sourceIdOf)
{
    SQLite::Statement insert(db, "INSERT INTO quantity_samples (uuid, type, start_ms, end_ms, value, unit, "
                                 "source_id, workout_uuid, anchor, metadata) VALUES "
                                 "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    for (const auto& sample : quantities) {
        checkDates(sample.startDate, sample.endDate, "sample");
        if (sample.uuid.isNull())
            throw WriteError("sample without UUID");
        // Values are stored in the type's canonical unit, so rows of one type can be compared and
        // summed directly. Compatibility is checked before the conversion.
        const Unit canonical = canonicalUnit(sample.type);
        if (!sample.quantity.isCompatible(canonical))
            throw WriteError("sample of " + typeName(objectType(sample.type)).toStdString() + " in " +
                             sample.quantity.unit().unitString().toStdString());
        const double value = sample.quantity.doubleValue(canonical);
        // Refuses infinities as well as NaN, which SQLite would otherwise store as NULL.
        if (!std::isfinite(value))
            throw WriteError("sample with a value that is not a number");
        bindUuid(insert, 1, sample.uuid);
        insert.bind(2, static_cast<int>(sample.type));
        insert.bind(3, static_cast<int64_t>(ms(sample.startDate)));
        insert.bind(4, static_cast<int64_t>(ms(sample.endDate)));
        insert.bind(5, value);
        // NULL in the unit column means the sample came in the canonical unit. Any other unit is
        // kept by name beside the converted value: where the canonical unit is the metre, 1.5 km
        // is stored as 1500 with the unit string of the kilometre.
        if (sample.quantity.unit() == canonical)
            insert.bind(6);
        else
            insert.bind(6, sample.quantity.unit().unitString().toStdString());
        insert.bind(7, static_cast<int64_t>(sourceIdOf(sample.sourceRevision, sample.device)));
        if (sample.workoutUuid)
            bindUuid(insert, 8, *sample.workoutUuid);
        else
            insert.bind(8);
        insert.bind(9, static_cast<int64_t>(session.takeAnchor()));
        if (sample.metadata.isEmpty())
            insert.bind(10);
        else
            insert.bind(10, coding::compact(sample.metadata.object()).toStdString());
        insert.exec();
        insert.reset();
        session.touch(objectType(sample.type), ms(sample.endDate) - ms(sample.startDate));
    }
}

} // namespace

bool HealthDatabase::write(const WriteBatch& batch, QString* error)
{
    // Returns before a transaction is opened, so an empty batch takes no write lock and moves no
    // anchor.
    if (batch.isEmpty())
        return true;
    try {
        // An immediate transaction takes SQLite's write lock at the start, so no other connection
        // can change the anchor counter between the session's read and finish(). An exception from
        // any step leaves none of the batch behind.
        Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            WriteSession session(*db_);

            const SourceIdOf sourceIdOf = [this](const SourceRevision& revision, const std::optional<Device>& device) {
                return sourceId(revision, device);
            };
            // This order also fixes the anchors: workouts get the lowest numbers, then routes,
            // then quantities.
            if (!batch.workouts.empty())
                insertWorkouts(*db_, session, batch.workouts, sourceIdOf);
            if (!batch.routes.empty())
                insertRoutes(*db_, session, batch.routes, sourceIdOf);
            if (!batch.quantities.empty())
                insertQuantities(*db_, session, batch.quantities, sourceIdOf);

            // Settings share the transaction, so they are stored together with the objects or not
            // at all.
            for (const auto& [key, value] : batch.settings)
                setSetting(key, value);
            session.finish();
        });
        return true;
    } catch (const std::exception& e) {
        caches_->sourceIds.clear(); // ids inserted by the rolled-back transaction are gone
        caches_->sources.clear();
        caches_->lastSourceId = -1;
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

// Sorts a mixed list by kind, so anchors no longer follow the list: with 41 stored, the list
// quantity, workout, route gives the workout 42, the route 43 and the quantity 44. Order within a
// kind is kept.
bool HealthDatabase::write(const std::vector<Sample>& samples, QString* error)
{
    WriteBatch batch;
    for (const auto& sample : samples) {
        if (const auto* quantity = std::get_if<QuantitySample>(&sample))
            batch.quantities.push_back(*quantity);
        else if (const auto* workout = std::get_if<Workout>(&sample))
            batch.workouts.push_back(*workout);
        else
            batch.routes.push_back({std::get<WorkoutRoute>(sample), {}});
    }
    return write(batch, error);
}

// Deletes one object and records its deletion under a new anchor. For a workout its routes go too,
// each with a deletion record of its own, while linked quantity samples stay. An unknown UUID is
// an error and changes nothing.
bool HealthDatabase::deleteObject(ObjectType type, const QUuid& uuid, QString* error)
{
    if (!isSampleType(type)) {
        if (error)
            *error = QStringLiteral("%1 objects cannot be deleted").arg(typeName(type));
        return false;
    }
    try {
        Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            WriteSession session(*db_);
            SQLite::Statement record(*db_, "INSERT INTO deleted_objects (anchor, uuid, type) VALUES (?1, ?2, ?3)");
            // Each deletion takes an anchor from the same sequence as the writes, so additions and
            // deletions can be put in one order.
            const auto recordDeletion = [&](const std::string& uuidBlob, ObjectType deletedType) {
                record.bind(1, static_cast<int64_t>(session.takeAnchor()));
                record.bind(2, uuidBlob.data(), static_cast<int>(uuidBlob.size()));
                record.bind(3, static_cast<int>(deletedType));
                record.exec();
                record.reset();
                session.touch(deletedType);
            };
            // Must run before the route's row is deleted, because it finds the numeric route_id
            // through that row. For an unknown UUID the subquery is NULL and nothing is deleted.
            const auto deleteRoutePoints = [&](const std::string& routeUuid) {
                SQLite::Statement points(*db_, "DELETE FROM route_runs WHERE route_id = "
                                               "(SELECT id FROM workout_routes WHERE uuid = ?1)");
                points.bind(1, routeUuid.data(), static_cast<int>(routeUuid.size()));
                points.exec();
            };

            const std::string key = blob(uuid);
            bool found = false;
            if (type == ObjectType::workout) {
                SQLite::Statement routes(*db_, "SELECT uuid FROM workout_routes WHERE workout_uuid = ?1");
                routes.bind(1, key.data(), static_cast<int>(key.size()));
                // The keys are read to the end first, so the select is finished before the loop
                // below deletes from the same table.
                std::vector<std::string> routeKeys;
                while (routes.executeStep())
                    routeKeys.push_back(Sqlite::requireBlob(routes.getColumn(0)).toStdString());
                SQLite::Statement remove(*db_, "DELETE FROM workouts WHERE uuid = ?1");
                remove.bind(1, key.data(), static_cast<int>(key.size()));
                found = remove.exec() > 0;
                if (found) {
                    for (const auto& routeKey : routeKeys) {
                        deleteRoutePoints(routeKey);
                        SQLite::Statement removeRoute(*db_, "DELETE FROM workout_routes WHERE uuid = ?1");
                        removeRoute.bind(1, routeKey.data(), static_cast<int>(routeKey.size()));
                        removeRoute.exec();
                        // Routes are recorded before their workout: with 41 stored and two routes,
                        // they get 42 and 43 and the workout gets 44.
                        recordDeletion(routeKey, ObjectType::workoutRoute);
                    }
                    // The samples outlive the workout; clearing the link keeps them from pointing
                    // at a row that is gone.
                    SQLite::Statement unlink(*db_,
                                             "UPDATE quantity_samples SET workout_uuid = NULL WHERE workout_uuid = ?1");
                    unlink.bind(1, key.data(), static_cast<int>(key.size()));
                    unlink.exec();
                }
            } else if (type == ObjectType::workoutRoute) {
                deleteRoutePoints(key);
                SQLite::Statement remove(*db_, "DELETE FROM workout_routes WHERE uuid = ?1");
                remove.bind(1, key.data(), static_cast<int>(key.size()));
                found = remove.exec() > 0;
            } else {
                // A UUID stored under another type does not match. The column was written from
                // QuantityType and is compared with an ObjectType number here, so the two enums
                // must agree on the quantity types.
                SQLite::Statement remove(*db_, "DELETE FROM quantity_samples WHERE uuid = ?1 AND type = ?2");
                remove.bind(1, key.data(), static_cast<int>(key.size()));
                remove.bind(2, static_cast<int>(type));
                found = remove.exec() > 0;
            }
            if (!found) // the transaction rolls back
                throw WriteError(QStringLiteral("no %1 with UUID %2")
                                     .arg(typeName(type), uuid.toString(QUuid::WithoutBraces))
                                     .toStdString());
            recordDeletion(key, type);
            session.finish();
        });
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

// Returns the number of objects deleted, or -1 on failure. A source with no objects, or an unknown
// one, gives 0 and is not an error.
qint64 HealthDatabase::deleteObjectsFromSource(const QString& bundleIdentifier, QString* error)
{
    try {
        return Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            WriteSession session(*db_);
            const std::string bundle = utf8(bundleIdentifier);
            // The bundle is parameter 2 here because recordAll uses parameter 1 for the first
            // anchor. Statements given to runForSource have the bundle as parameter 1 and spell
            // the filter out themselves.
            const char* const sourceFilter = "source_id IN (SELECT id FROM sources WHERE bundle_id = ?2)";
            qint64 deleted = 0;
            // Record every deletion with an anchor of its own, in the order the objects were written.
            const auto recordAll = [&](const std::string& table, const std::string& typeExpression) {
                SQLite::Statement record(*db_, "INSERT INTO deleted_objects (anchor, uuid, type) SELECT ?1 - 1 + "
                                               "ROW_NUMBER() OVER (ORDER BY id), uuid, " +
                                                   typeExpression + " FROM " + table + " WHERE " + sourceFilter);
                record.bind(1, static_cast<int64_t>(session.peekAnchor()));
                record.bind(2, bundle);
                const int count = record.exec();
                session.skipAnchors(count);
                deleted += count;
                return count;
            };
            const auto runForSource = [&](const std::string& sql) {
                SQLite::Statement statement(*db_, sql);
                statement.bind(1, bundle);
                statement.exec();
            };
            // Types touched, for the observers.
            SQLite::Statement types(*db_, "SELECT DISTINCT type FROM quantity_samples WHERE source_id IN "
                                          "(SELECT id FROM sources WHERE bundle_id = ?1)");
            types.bind(1, bundle);
            while (types.executeStep())
                session.touch(static_cast<ObjectType>(integerFrom(types, 0)));
            if (recordAll("quantity_samples", "type") > 0) {
                runForSource(std::string("DELETE FROM quantity_samples WHERE ") +
                             "source_id IN (SELECT id FROM sources WHERE bundle_id = ?1)");
            }
            if (recordAll("workout_routes", std::to_string(static_cast<int>(ObjectType::workoutRoute))) > 0) {
                session.touch(ObjectType::workoutRoute);
                // Points go before routes, because the subquery finds them through the route rows.
                runForSource("DELETE FROM route_runs WHERE route_id IN (SELECT id FROM "
                             "workout_routes WHERE source_id IN (SELECT id FROM sources WHERE "
                             "bundle_id = ?1))");
                runForSource("DELETE FROM workout_routes WHERE source_id IN (SELECT id FROM sources "
                             "WHERE bundle_id = ?1)");
            }
            if (recordAll("workouts", std::to_string(static_cast<int>(ObjectType::workout))) > 0) {
                session.touch(ObjectType::workout);
                // Runs while the workouts still exist, since it looks up their UUIDs. This
                // source's own samples are already deleted, so it only clears links held by
                // samples of other sources.
                runForSource("UPDATE quantity_samples SET workout_uuid = NULL WHERE workout_uuid IN "
                             "(SELECT uuid FROM workouts WHERE source_id IN (SELECT id FROM sources "
                             "WHERE bundle_id = ?1))");
                runForSource("DELETE FROM workouts WHERE source_id IN (SELECT id FROM sources WHERE "
                             "bundle_id = ?1)");
            }
            session.finish();
            return deleted;
        });
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return -1;
    }
}

} // namespace vexlo::health
