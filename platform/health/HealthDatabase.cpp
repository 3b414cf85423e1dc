#include "platform/health/HealthDatabase.h"

#include "platform/core/Sqlite.h"
#include "platform/health/HealthCoding.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace vexlo::health {

// Schema. Dates are UTC milliseconds; quantity values are kept in the type's canonical unit so that sums
// and averages are computed by SQLite over one column. The covering index (type, start, end, value) serves
// every date-range query and statistic without touching the table.
namespace {

constexpr int schemaVersion = 1;

const char* const schema = R"sql(
CREATE TABLE sources (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    bundle_id TEXT NOT NULL,
    version TEXT NOT NULL,
    product_type TEXT NOT NULL,
    os_version TEXT NOT NULL,
    device TEXT NOT NULL,
    UNIQUE (name, bundle_id, version, product_type, os_version, device)
);
CREATE TABLE quantity_samples (
    id INTEGER PRIMARY KEY,
    uuid BLOB NOT NULL UNIQUE,
    type INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    value REAL NOT NULL,
    unit TEXT,
    source_id INTEGER NOT NULL,
    workout_uuid BLOB,
    anchor INTEGER NOT NULL,
    metadata TEXT
);
CREATE INDEX quantity_samples_range ON quantity_samples (type, start_ms, end_ms, value);
CREATE INDEX quantity_samples_anchor ON quantity_samples (type, anchor);
CREATE INDEX quantity_samples_workout ON quantity_samples (workout_uuid) WHERE workout_uuid IS NOT NULL;
CREATE TABLE workouts (
    id INTEGER PRIMARY KEY,
    uuid BLOB NOT NULL UNIQUE,
    activity_type INTEGER NOT NULL,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    duration REAL NOT NULL,
    statistics TEXT,
    metadata TEXT,
    events TEXT,
    zone_groups TEXT,
    source_id INTEGER NOT NULL,
    anchor INTEGER NOT NULL
);
CREATE INDEX workouts_start ON workouts (start_ms);
CREATE INDEX workouts_end ON workouts (end_ms);
CREATE INDEX workouts_anchor ON workouts (anchor);
CREATE TABLE workout_routes (
    id INTEGER PRIMARY KEY,
    uuid BLOB NOT NULL UNIQUE,
    workout_uuid BLOB,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    point_count INTEGER NOT NULL,
    source_id INTEGER NOT NULL,
    anchor INTEGER NOT NULL,
    metadata TEXT
);
CREATE INDEX workout_routes_workout ON workout_routes (workout_uuid) WHERE workout_uuid IS NOT NULL;
CREATE INDEX workout_routes_start ON workout_routes (start_ms);
CREATE INDEX workout_routes_anchor ON workout_routes (anchor);
CREATE TABLE route_points (
    route_id INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    time_ms INTEGER NOT NULL,
    latitude REAL NOT NULL,
    longitude REAL NOT NULL,
    altitude REAL NOT NULL,
    horizontal_accuracy REAL NOT NULL,
    vertical_accuracy REAL NOT NULL,
    course REAL NOT NULL,
    speed REAL NOT NULL,
    PRIMARY KEY (route_id, seq)
) WITHOUT ROWID;
CREATE TABLE deleted_objects (
    anchor INTEGER PRIMARY KEY,
    uuid BLOB NOT NULL,
    type INTEGER NOT NULL
);
CREATE INDEX deleted_objects_type ON deleted_objects (type, anchor);
CREATE TABLE authorization (
    type INTEGER PRIMARY KEY,
    read_status INTEGER NOT NULL DEFAULT 0,
    share_status INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE background_delivery (
    type INTEGER PRIMARY KEY,
    frequency INTEGER NOT NULL
);
CREATE TABLE type_state (
    type INTEGER PRIMARY KEY,
    version INTEGER NOT NULL DEFAULT 0,
    max_duration_ms INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE counters (
    name TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
INSERT INTO counters (name, value) VALUES ('anchor', 0);
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
)sql";

std::string blob(const QUuid& uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

/// Binds a UUID as its 16 bytes (a BLOB: a std::string would bind as TEXT and never match).
void bindUuid(SQLite::Statement& statement, int index, const QUuid& uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
}

/// The UUID of a 16-byte blob column; anything else is a `Sqlite::ColumnError`.
QUuid uuidFrom(const SQLite::Column& column)
{
    if (column.getType() != SQLite::BLOB || column.getBytes() != 16)
        Sqlite::wrongKind(column, "a 16-byte UUID blob");
    return QUuid::fromRfc4122(QByteArrayView(static_cast<const char*>(column.getBlob()), column.getBytes()));
}

std::optional<QUuid> optionalUuidFrom(const SQLite::Column& column)
{
    if (column.isNull())
        return std::nullopt;
    return uuidFrom(column);
}

qint64 ms(const QDateTime& date)
{
    return date.toMSecsSinceEpoch();
}

QDateTime dateFrom(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

/// The JSON text of a column that may be NULL (empty then).
QByteArray textFrom(const SQLite::Column& column)
{
    return Sqlite::optionalBytes(column).value_or(QByteArray());
}

qint64 integerFrom(SQLite::Statement& statement, int column)
{
    return Sqlite::requireInteger(statement.getColumn(column));
}

double realFrom(SQLite::Statement& statement, int column)
{
    return Sqlite::requireReal(statement.getColumn(column));
}

/// The one integer that `sql` selects.
qint64 integerOf(SQLite::Database& db, const char* sql)
{
    SQLite::Statement query(db, sql);
    if (!query.executeStep())
        throw Sqlite::ColumnError(std::string("no row from ") + sql);
    return integerFrom(query, 0);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// A failed validation inside a write: rolls the transaction back and becomes the write's error text.
struct WriteError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void bindValue(SQLite::Statement& statement, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        statement.bind(index, static_cast<int64_t>(value.toLongLong()));
        break;
    case QMetaType::Double:
        statement.bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
        break;
    }
    case QMetaType::QString:
        statement.bind(index, value.toString().toStdString());
        break;
    default:
        statement.bind(index);
    }
}

QVariant uuidVariant(const QUuid& uuid)
{
    return uuid.toRfc4122();
}

const char* tableOf(ObjectType type)
{
    if (type == ObjectType::workout)
        return "workouts";
    if (type == ObjectType::workoutRoute)
        return "workout_routes";
    return "quantity_samples";
}

/// WHERE conditions (joined with AND, without the keyword) for the predicate over one sample table.
/// `longest` is the longest sample duration of the type, which bounds the start so the index range stays narrow.
void appendPredicate(const Predicate& predicate, qint64 longest, bool hasWorkoutColumn, QStringList& where,
                     std::vector<QVariant>& binds)
{
    const bool strictStart = predicate.options & Predicate::strictStartDate;
    const bool strictEnd = predicate.options & Predicate::strictEndDate;
    const auto bind = [&](const QVariant& value) {
        binds.push_back(value);
        return QStringLiteral("?%1").arg(binds.size());
    };
    if (predicate.startDate) {
        const qint64 start = ms(*predicate.startDate);
        if (strictStart) {
            where << QStringLiteral("start_ms >= %1").arg(bind(start));
        } else {
            where << QStringLiteral("start_ms >= %1").arg(bind(start - longest));
            if (strictEnd)
                where << QStringLiteral("end_ms > %1").arg(bind(start));
            else // overlaps the range; an instant counts at the range's start too
                where << QStringLiteral("(end_ms > %1 OR start_ms >= %1)").arg(bind(start));
        }
    }
    if (predicate.endDate) {
        const qint64 end = ms(*predicate.endDate);
        if (strictEnd) {
            where << QStringLiteral("end_ms <= %1").arg(bind(end));
            where << QStringLiteral("start_ms <= %1").arg(bind(end));
        } else {
            where << QStringLiteral("start_ms < %1").arg(bind(end));
        }
    }
    if (predicate.uuids) {
        if (predicate.uuids->isEmpty()) {
            where << QStringLiteral("0");
        } else {
            QStringList marks;
            for (const auto& uuid : *predicate.uuids)
                marks << bind(uuidVariant(uuid));
            where << QStringLiteral("uuid IN (%1)").arg(marks.join(u','));
        }
    }
    if (predicate.workoutUuid) {
        if (hasWorkoutColumn)
            where << QStringLiteral("workout_uuid = %1").arg(bind(uuidVariant(*predicate.workoutUuid)));
        else
            where << QStringLiteral("0"); // a workout is not recorded for a workout
    }
}

} // namespace

struct HealthDatabase::Caches
{
    struct SourceEntry
    {
        SourceRevision revision;
        std::optional<Device> device;
    };
    std::map<qint64, SourceEntry> sources;
    std::map<QString, qint64> sourceIds;
    SourceRevision lastRevision;
    std::optional<Device> lastDevice;
    qint64 lastSourceId = -1;
};

std::unique_ptr<HealthDatabase> HealthDatabase::open(const QString& path, QString* error)
{
    std::optional<QString> refused;
    Sqlite::OpenOptions options;
    options.logTag = QStringLiteral("HealthStore");
    options.noun = QStringLiteral("health store");
    options.busyTimeoutMs = 10000;
    options.damage = Sqlite::Damage::moveAsideCorrupt;
    options.setUp = [&](SQLite::Database& db) {
        db.exec("PRAGMA synchronous=NORMAL");
        db.exec("PRAGMA cache_size=-32768"); // 32 MB: the UUID index of a seeded history stays in memory
        db.exec("PRAGMA foreign_keys=OFF");
        const qint64 version = integerOf(db, "PRAGMA user_version");
        if (version == 0) {
            Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
                // Another process may have created it while we waited for the lock.
                if (integerOf(db, "PRAGMA user_version") == 0) {
                    db.exec(schema);
                    db.exec("PRAGMA user_version=" + std::to_string(schemaVersion));
                }
            });
        } else if (version > schemaVersion) {
            refused = QStringLiteral("%1 was written by a newer version (schema %2)").arg(path).arg(version);
            throw std::runtime_error(refused->toStdString());
        }
    };
    Sqlite::OpenFailure failure;
    auto db = Sqlite::open(path, options, &failure);
    if (!db) {
        if (error)
            *error = refused ? *refused : QStringLiteral("cannot open %1: %2").arg(path, failure.message);
        return nullptr;
    }
    return std::unique_ptr<HealthDatabase>(new HealthDatabase(path, std::move(db)));
}

HealthDatabase::HealthDatabase(QString path, std::unique_ptr<SQLite::Database> db)
    : path_(std::move(path)), db_(std::move(db)), caches_(std::make_unique<Caches>())
{
}

HealthDatabase::~HealthDatabase() = default;

// Sources --------------------------------------------------------------------------------------------------------

void HealthDatabase::loadSources()
{
    SQLite::Statement query(*db_, "SELECT id, name, bundle_id, version, product_type, os_version, device FROM sources");
    while (query.executeStep()) {
        Caches::SourceEntry entry;
        entry.revision.source.name = Sqlite::requireText(query.getColumn(1));
        entry.revision.source.bundleIdentifier = Sqlite::requireText(query.getColumn(2));
        entry.revision.version = Sqlite::requireText(query.getColumn(3));
        entry.revision.productType = Sqlite::requireText(query.getColumn(4));
        entry.revision.operatingSystemVersion = Sqlite::requireText(query.getColumn(5));
        const QByteArray device = Sqlite::requireText(query.getColumn(6)).toUtf8();
        if (!device.isEmpty())
            entry.device = coding::decodeDevice(coding::parseObject(device));
        caches_->sources[integerFrom(query, 0)] = std::move(entry);
    }
}

qint64 HealthDatabase::sourceId(const SourceRevision& revision, const std::optional<Device>& device)
{
    // Batches come from one or two sources: compare with the last one before building a key.
    if (caches_->lastSourceId >= 0 && caches_->lastRevision == revision && caches_->lastDevice == device)
        return caches_->lastSourceId;
    const qint64 id = lookUpSource(revision, device);
    caches_->lastRevision = revision;
    caches_->lastDevice = device;
    caches_->lastSourceId = id;
    return id;
}

qint64 HealthDatabase::lookUpSource(const SourceRevision& revision, const std::optional<Device>& device)
{
    QString key = revision.source.name + u'\x1f' + revision.source.bundleIdentifier + u'\x1f' + revision.version +
                  u'\x1f' + revision.productType + u'\x1f' + revision.operatingSystemVersion;
    if (device)
        key += u'\x1e' + device->name + u'\x1f' + device->manufacturer + u'\x1f' + device->model + u'\x1f' +
               device->hardwareVersion + u'\x1f' + device->softwareVersion;
    if (const auto found = caches_->sourceIds.find(key); found != caches_->sourceIds.end())
        return found->second;
    const std::string deviceText = device ? coding::compact(coding::encodeDevice(*device)).toStdString() : "";
    SQLite::Statement insert(*db_, "INSERT OR IGNORE INTO sources (name, bundle_id, version, product_type, "
                                   "os_version, device) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, utf8(revision.source.name));
    insert.bind(2, utf8(revision.source.bundleIdentifier));
    insert.bind(3, utf8(revision.version));
    insert.bind(4, utf8(revision.productType));
    insert.bind(5, utf8(revision.operatingSystemVersion));
    insert.bind(6, deviceText);
    insert.exec();
    SQLite::Statement select(*db_, "SELECT id FROM sources WHERE name = ?1 AND bundle_id = ?2 AND version = ?3 AND "
                                   "product_type = ?4 AND os_version = ?5 AND device = ?6");
    select.bind(1, utf8(revision.source.name));
    select.bind(2, utf8(revision.source.bundleIdentifier));
    select.bind(3, utf8(revision.version));
    select.bind(4, utf8(revision.productType));
    select.bind(5, utf8(revision.operatingSystemVersion));
    select.bind(6, deviceText);
    if (!select.executeStep())
        throw WriteError("source row missing after insert");
    const qint64 id = integerFrom(select, 0);
    // A write that rolls back clears these caches, so an id of a rolled-back insert is never reused.
    caches_->sources[id] = {revision, device};
    caches_->sourceIds[key] = id;
    return id;
}

// Writes ---------------------------------------------------------------------------------------------------------

namespace {

class WriteSession
{
public:
    explicit WriteSession(SQLite::Database& db) : db_(db)
    {
        nextAnchor_ = integerOf(db_, "SELECT value FROM counters WHERE name = 'anchor'") + 1;
    }

    qint64 takeAnchor() { return nextAnchor_++; }
    qint64 peekAnchor() const { return nextAnchor_; }
    void skipAnchors(qint64 count) { nextAnchor_ += count; }

    void touch(ObjectType type, qint64 durationMs = 0)
    {
        auto& longest = touched_[static_cast<int>(type)];
        longest = std::max(longest, durationMs);
    }

    void finish()
    {
        SQLite::Statement counter(db_, "UPDATE counters SET value = ?1 WHERE name = 'anchor'");
        counter.bind(1, static_cast<int64_t>(nextAnchor_ - 1));
        counter.exec();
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

void checkDates(const QDateTime& start, const QDateTime& end, const char* what)
{
    if (!start.isValid() || !end.isValid())
        throw WriteError(std::string(what) + " without valid dates");
    if (end < start)
        throw WriteError(std::string(what) + " ends before it starts");
}

} // namespace

bool HealthDatabase::write(const WriteBatch& batch, QString* error)
{
    if (batch.isEmpty())
        return true;
    try {
        Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            WriteSession session(*db_);

            if (!batch.workouts.empty()) {
                SQLite::Statement insert(*db_, "INSERT INTO workouts (uuid, activity_type, start_ms, end_ms, duration, "
                                               "statistics, metadata, events, zone_groups, source_id, anchor) VALUES "
                                               "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
                for (const auto& workout : batch.workouts) {
                    checkDates(workout.startDate, workout.endDate, "workout");
                    if (workout.uuid.isNull())
                        throw WriteError("workout without UUID");
                    bindUuid(insert, 1, workout.uuid);
                    insert.bind(2, static_cast<int>(workout.activityType));
                    insert.bind(3, static_cast<int64_t>(ms(workout.startDate)));
                    insert.bind(4, static_cast<int64_t>(ms(workout.endDate)));
                    insert.bind(5, workout.duration);
                    insert.bind(6, coding::compact(coding::encodeStatistics(workout.statistics)).toStdString());
                    if (workout.metadata.isEmpty())
                        insert.bind(7);
                    else
                        insert.bind(7, coding::compact(workout.metadata.object()).toStdString());
                    insert.bind(8, coding::compact(coding::encodeEvents(workout.events)).toStdString());
                    insert.bind(9, coding::compact(coding::encodeZoneGroups(workout.zoneGroups)).toStdString());
                    insert.bind(10, static_cast<int64_t>(sourceId(workout.sourceRevision, workout.device)));
                    insert.bind(11, static_cast<int64_t>(session.takeAnchor()));
                    insert.exec();
                    insert.reset();
                    session.touch(ObjectType::workout, ms(workout.endDate) - ms(workout.startDate));
                }
            }

            if (!batch.routes.empty()) {
                SQLite::Statement insert(*db_, "INSERT INTO workout_routes (uuid, workout_uuid, start_ms, end_ms, "
                                               "point_count, source_id, anchor, metadata) VALUES "
                                               "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
                SQLite::Statement point(*db_, "INSERT INTO route_points (route_id, seq, time_ms, latitude, longitude, "
                                              "altitude, horizontal_accuracy, vertical_accuracy, course, speed) VALUES "
                                              "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
                for (const auto& entry : batch.routes) {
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
                    insert.bind(5, static_cast<int64_t>(entry.locations.size()));
                    insert.bind(6, static_cast<int64_t>(sourceId(route.sourceRevision, route.device)));
                    insert.bind(7, static_cast<int64_t>(session.takeAnchor()));
                    if (route.metadata.isEmpty())
                        insert.bind(8);
                    else
                        insert.bind(8, coding::compact(route.metadata.object()).toStdString());
                    insert.exec();
                    insert.reset();
                    const int64_t routeId = db_->getLastInsertRowid();
                    int64_t seq = 0;
                    for (const auto& location : entry.locations) {
                        if (!location.timestamp.isValid())
                            throw WriteError("route location without a time");
                        point.bind(1, routeId);
                        point.bind(2, seq++);
                        point.bind(3, static_cast<int64_t>(ms(location.timestamp)));
                        point.bind(4, location.latitude);
                        point.bind(5, location.longitude);
                        point.bind(6, location.altitude);
                        point.bind(7, location.horizontalAccuracy);
                        point.bind(8, location.verticalAccuracy);
                        point.bind(9, location.course);
                        point.bind(10, location.speed);
                        point.exec();
                        point.reset();
                    }
                    session.touch(ObjectType::workoutRoute, ms(route.endDate) - ms(route.startDate));
                }
            }

            if (!batch.quantities.empty()) {
                SQLite::Statement insert(*db_,
                                         "INSERT INTO quantity_samples (uuid, type, start_ms, end_ms, value, unit, "
                                         "source_id, workout_uuid, anchor, metadata) VALUES "
                                         "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
                for (const auto& sample : batch.quantities) {
                    checkDates(sample.startDate, sample.endDate, "sample");
                    if (sample.uuid.isNull())
                        throw WriteError("sample without UUID");
                    const Unit canonical = canonicalUnit(sample.type);
                    if (!sample.quantity.isCompatible(canonical))
                        throw WriteError("sample of " + typeName(objectType(sample.type)).toStdString() + " in " +
                                         sample.quantity.unit().unitString().toStdString());
                    const double value = sample.quantity.doubleValue(canonical);
                    if (!std::isfinite(value))
                        throw WriteError("sample with a value that is not a number");
                    bindUuid(insert, 1, sample.uuid);
                    insert.bind(2, static_cast<int>(sample.type));
                    insert.bind(3, static_cast<int64_t>(ms(sample.startDate)));
                    insert.bind(4, static_cast<int64_t>(ms(sample.endDate)));
                    insert.bind(5, value);
                    if (sample.quantity.unit() == canonical)
                        insert.bind(6);
                    else
                        insert.bind(6, sample.quantity.unit().unitString().toStdString());
                    insert.bind(7, static_cast<int64_t>(sourceId(sample.sourceRevision, sample.device)));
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
            const auto recordDeletion = [&](const std::string& uuidBlob, ObjectType deletedType) {
                record.bind(1, static_cast<int64_t>(session.takeAnchor()));
                record.bind(2, uuidBlob.data(), static_cast<int>(uuidBlob.size()));
                record.bind(3, static_cast<int>(deletedType));
                record.exec();
                record.reset();
                session.touch(deletedType);
            };
            const auto deleteRoutePoints = [&](const std::string& routeUuid) {
                SQLite::Statement points(*db_, "DELETE FROM route_points WHERE route_id = "
                                               "(SELECT id FROM workout_routes WHERE uuid = ?1)");
                points.bind(1, routeUuid.data(), static_cast<int>(routeUuid.size()));
                points.exec();
            };

            const std::string key = blob(uuid);
            bool found = false;
            if (type == ObjectType::workout) {
                SQLite::Statement routes(*db_, "SELECT uuid FROM workout_routes WHERE workout_uuid = ?1");
                routes.bind(1, key.data(), static_cast<int>(key.size()));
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
                        recordDeletion(routeKey, ObjectType::workoutRoute);
                    }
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

qint64 HealthDatabase::deleteObjectsFromSource(const QString& bundleIdentifier, QString* error)
{
    try {
        return Sqlite::transaction(*db_, Sqlite::Begin::immediate, [&] {
            WriteSession session(*db_);
            const std::string bundle = utf8(bundleIdentifier);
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
                runForSource("DELETE FROM route_points WHERE route_id IN (SELECT id FROM "
                             "workout_routes WHERE source_id IN (SELECT id FROM sources WHERE "
                             "bundle_id = ?1))");
                runForSource("DELETE FROM workout_routes WHERE source_id IN (SELECT id FROM sources "
                             "WHERE bundle_id = ?1)");
            }
            if (recordAll("workouts", std::to_string(static_cast<int>(ObjectType::workout))) > 0) {
                session.touch(ObjectType::workout);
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

// Authorization and settings -------------------------------------------------------------------------------------

namespace {

// The read and the share answers are two columns of one row per type; these serve both.
AuthorizationStatus storedStatus(SQLite::Database& db, const char* select, ObjectType type)
{
    SQLite::Statement query(db, select);
    query.bind(1, static_cast<int>(type));
    if (!query.executeStep())
        return AuthorizationStatus::notDetermined;
    return static_cast<AuthorizationStatus>(std::clamp<qint64>(integerFrom(query, 0), 0, 2));
}

void storeStatus(SQLite::Database& db, const char* upsertSql, const TypeSet& types, AuthorizationStatus status)
{
    Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
        SQLite::Statement upsert(db, upsertSql);
        for (ObjectType type : types) {
            upsert.bind(1, static_cast<int>(type));
            upsert.bind(2, static_cast<int>(status));
            upsert.exec();
            upsert.reset();
        }
    });
}

} // namespace

AuthorizationStatus HealthDatabase::readStatus(ObjectType type)
{
    return storedStatus(*db_, "SELECT read_status FROM authorization WHERE type = ?1", type);
}

AuthorizationStatus HealthDatabase::shareStatus(ObjectType type)
{
    return storedStatus(*db_, "SELECT share_status FROM authorization WHERE type = ?1", type);
}

void HealthDatabase::setReadStatus(const TypeSet& types, AuthorizationStatus status)
{
    storeStatus(*db_,
                "INSERT INTO authorization (type, read_status) VALUES (?1, ?2) "
                "ON CONFLICT (type) DO UPDATE SET read_status = excluded.read_status",
                types, status);
}

void HealthDatabase::setShareStatus(const TypeSet& types, AuthorizationStatus status)
{
    storeStatus(*db_,
                "INSERT INTO authorization (type, share_status) VALUES (?1, ?2) "
                "ON CONFLICT (type) DO UPDATE SET share_status = excluded.share_status",
                types, status);
}

void HealthDatabase::resetAuthorization()
{
    db_->exec("DELETE FROM authorization");
}

void HealthDatabase::setBackgroundDelivery(ObjectType type, std::optional<UpdateFrequency> frequency)
{
    if (frequency) {
        SQLite::Statement upsert(*db_, "INSERT INTO background_delivery (type, frequency) VALUES (?1, ?2) "
                                       "ON CONFLICT (type) DO UPDATE SET frequency = excluded.frequency");
        upsert.bind(1, static_cast<int>(type));
        upsert.bind(2, static_cast<int>(*frequency));
        upsert.exec();
    } else {
        SQLite::Statement remove(*db_, "DELETE FROM background_delivery WHERE type = ?1");
        remove.bind(1, static_cast<int>(type));
        remove.exec();
    }
}

std::optional<UpdateFrequency> HealthDatabase::backgroundDelivery(ObjectType type)
{
    SQLite::Statement query(*db_, "SELECT frequency FROM background_delivery WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    if (!query.executeStep())
        return std::nullopt;
    return static_cast<UpdateFrequency>(integerFrom(query, 0));
}

std::optional<QString> HealthDatabase::setting(const QString& key)
{
    SQLite::Statement query(*db_, "SELECT value FROM settings WHERE key = ?1");
    query.bind(1, utf8(key));
    if (!query.executeStep())
        return std::nullopt;
    return Sqlite::requireText(query.getColumn(0));
}

void HealthDatabase::setSetting(const QString& key, const std::optional<QString>& value)
{
    if (value) {
        SQLite::Statement upsert(*db_, "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        upsert.bind(1, utf8(key));
        upsert.bind(2, utf8(*value));
        upsert.exec();
    } else {
        SQLite::Statement remove(*db_, "DELETE FROM settings WHERE key = ?1");
        remove.bind(1, utf8(key));
        remove.exec();
    }
}

namespace {
QString zoneSettingKey(QuantityType type)
{
    return QStringLiteral("preferredZones.%1").arg(static_cast<int>(type));
}
} // namespace

void HealthDatabase::setPreferredZoneConfiguration(const std::optional<WorkoutZoneConfiguration>& configuration)
{
    if (!configuration)
        return;
    setSetting(zoneSettingKey(configuration->type),
               QString::fromUtf8(coding::compact(coding::encodeZoneConfiguration(*configuration))));
}

std::optional<WorkoutZoneConfiguration> HealthDatabase::preferredZoneConfiguration(QuantityType type)
{
    const auto text = setting(zoneSettingKey(type));
    if (!text)
        return std::nullopt;
    return coding::decodeZoneConfiguration(coding::parseObject(text->toUtf8()));
}

qint64 HealthDatabase::count(ObjectType type)
{
    if (!isSampleType(type))
        return 0;
    if (type == ObjectType::workout)
        return integerOf(*db_, "SELECT COUNT(*) FROM workouts");
    if (type == ObjectType::workoutRoute)
        return integerOf(*db_, "SELECT COUNT(*) FROM workout_routes");
    SQLite::Statement query(*db_, "SELECT COUNT(*) FROM quantity_samples WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    query.executeStep();
    return integerFrom(query, 0);
}

bool HealthDatabase::isEmpty()
{
    return integerOf(*db_, "SELECT NOT EXISTS (SELECT 1 FROM quantity_samples) AND NOT EXISTS (SELECT 1 FROM "
                           "workouts) AND NOT EXISTS (SELECT 1 FROM workout_routes)") != 0;
}

std::map<ObjectType, qint64> HealthDatabase::typeVersions()
{
    std::map<ObjectType, qint64> versions;
    SQLite::Statement query(*db_, "SELECT type, version FROM type_state");
    while (query.executeStep())
        versions[static_cast<ObjectType>(integerFrom(query, 0))] = integerFrom(query, 1);
    return versions;
}

qint64 HealthDatabase::dataVersion()
{
    return integerOf(*db_, "PRAGMA data_version");
}

// Reads ----------------------------------------------------------------------------------------------------------

qint64 HealthDatabase::longestSampleDuration(ObjectType type)
{
    SQLite::Statement query(*db_, "SELECT max_duration_ms FROM type_state WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    return query.executeStep() ? integerFrom(query, 0) : 0;
}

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
    for (size_t i = 0; i < binds.size(); ++i)
        bindValue(query, static_cast<int>(i + 1), binds[i]);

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
            const double value = realFrom(query, 4);
            std::optional<Unit> unit;
            if (const auto text = Sqlite::optionalText(query.getColumn(5)))
                unit = Unit::fromString(*text);
            const Unit canonical = canonicalUnit(sample.type);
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

namespace {

QStringList baseConditions(ObjectType type, std::vector<QVariant>& binds)
{
    QStringList where;
    if (quantityType(type)) {
        binds.push_back(static_cast<int>(type));
        where << QStringLiteral("type = ?%1").arg(binds.size());
    }
    return where;
}

} // namespace

std::vector<Sample> HealthDatabase::samples(ObjectType type, const Predicate& predicate, int limit,
                                            const std::vector<SortDescriptor>& sort)
{
    std::vector<QVariant> binds;
    QStringList where = baseConditions(type, binds);
    appendPredicate(predicate, longestSampleDuration(type), type != ObjectType::workout, where, binds);
    QStringList order;
    for (const auto& descriptor : sort)
        order << QStringLiteral("%1 %2").arg(descriptor.key == SortDescriptor::Key::startDate ? "start_ms" : "end_ms",
                                             descriptor.ascending ? "ASC" : "DESC");
    order << QStringLiteral("id ASC");
    QString tail = QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    if (limit > 0)
        tail += QStringLiteral(" LIMIT %1").arg(limit);
    return readSamples(type, where.join(QStringLiteral(" AND ")), binds, tail);
}

namespace {

/// The SELECT list of a statistic over quantity_samples (one row). Sums split samples at [?s, ?e) when `split`.
QString statisticsColumns(int options, bool split, const QString& s, const QString& e)
{
    QStringList columns;
    if (options & cumulativeSum) {
        if (split)
            columns << QStringLiteral("SUM(CASE WHEN start_ms >= %1 AND end_ms <= %2 THEN value "
                                      "WHEN end_ms = start_ms THEN value "
                                      "ELSE value * ((CASE WHEN end_ms < %2 THEN end_ms ELSE %2 END) - "
                                      "(CASE WHEN start_ms > %1 THEN start_ms ELSE %1 END)) / (end_ms - start_ms) END)")
                           .arg(s, e);
        else
            columns << QStringLiteral("SUM(value)");
    }
    columns << QStringLiteral("AVG(value)") << QStringLiteral("MIN(value)") << QStringLiteral("MAX(value)")
            << QStringLiteral("COUNT(*)");
    return columns.join(QStringLiteral(", "));
}

void fillStatistics(Statistics& statistics, int options, SQLite::Statement& row)
{
    const Unit unit = canonicalUnit(statistics.type);
    int column = 0;
    // An aggregate over no value is NULL: that quantity stays absent.
    const auto quantity = [&](int index) -> std::optional<Quantity> {
        if (const auto value = Sqlite::optionalReal(row.getColumn(index)))
            return Quantity(unit, *value);
        return std::nullopt;
    };
    if (options & cumulativeSum)
        statistics.sumQuantity = quantity(column++);
    const int average = column++;
    const int minimum = column++;
    const int maximum = column++;
    if (options & discreteAverage)
        statistics.averageQuantity = quantity(average);
    if (options & discreteMin)
        statistics.minimumQuantity = quantity(minimum);
    if (options & discreteMax)
        statistics.maximumQuantity = quantity(maximum);
}

} // namespace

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
    const int countColumn = (options & cumulativeSum) ? 4 : 3;
    if (integerFrom(query, countColumn) == 0)
        return std::nullopt;
    Statistics statistics;
    statistics.type = type;
    statistics.startDate = predicate.startDate ? *predicate.startDate : dateFrom(integerFrom(query, countColumn + 1));
    statistics.endDate = predicate.endDate ? *predicate.endDate : dateFrom(integerFrom(query, countColumn + 2));
    fillStatistics(statistics, options, query);

    if (options & mostRecent) {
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

std::vector<Statistics> HealthDatabase::intervalStatistics(QuantityType type, const Predicate& predicate, int options,
                                                           const std::vector<QDateTime>& boundaries)
{
    std::vector<Statistics> result;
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
    for (size_t i = 4; i < binds.size(); ++i) {
        bindValue(query, static_cast<int>(i + 1), binds[i]);
        if (recent)
            bindValue(*recent, static_cast<int>(i + 1), binds[i]);
    }
    query.bind(1, static_cast<int>(type));
    if (recent)
        recent->bind(1, static_cast<int>(type));

    const int countColumn = (options & cumulativeSum) ? 4 : 3;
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
        query.bind(4, static_cast<int64_t>(start - longest));
        if (query.executeStep() && integerFrom(query, countColumn) > 0) {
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
        query.reset();
        result.push_back(std::move(statistics));
    }
    return result;
}

std::optional<std::pair<QDateTime, QDateTime>> HealthDatabase::startSpan(ObjectType type)
{
    // Two subqueries, so that SQLite answers each from the end of the index.
    std::string sql;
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
    const auto first = Sqlite::optionalInteger(query.getColumn(0));
    if (!first)
        return std::nullopt;
    return std::make_pair(dateFrom(*first), dateFrom(integerFrom(query, 1)));
}

HealthDatabase::Changes HealthDatabase::changes(ObjectType type, const Predicate& predicate,
                                                std::optional<qint64> anchor, int limit)
{
    Changes changes;
    // One read transaction: the counter and the rows come from the same snapshot.
    Sqlite::transaction(*db_, Sqlite::Begin::deferred, [&] {
        const qint64 current = integerOf(*db_, "SELECT value FROM counters WHERE name = 'anchor'");
        const qint64 after = anchor.value_or(0);

        std::vector<QVariant> binds;
        QStringList where = baseConditions(type, binds);
        appendPredicate(predicate, longestSampleDuration(type), type != ObjectType::workout, where, binds);
        binds.push_back(after);
        where << QStringLiteral("anchor > ?%1").arg(binds.size());
        QString tail = QStringLiteral("ORDER BY anchor ASC");
        if (limit > 0)
            tail += QStringLiteral(" LIMIT %1").arg(limit);
        // The anchor of each added row, read alongside to merge with the deletions.
        std::vector<qint64> addedAnchors;
        {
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
        if (anchor) {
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
        while ((a < addedAnchors.size() || d < deleted.size()) && (limit <= 0 || taken < limit)) {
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
        changes.added = std::move(added);
        // Cut at the limit: continue after the last change handed out; otherwise everything up to now was seen.
        changes.anchor = (limit > 0 && taken >= limit) ? last : current;
    });
    return changes;
}

std::optional<std::vector<Location>> HealthDatabase::routeLocations(const QUuid& route, int offset, int limit)
{
    const std::string key = blob(route);
    SQLite::Statement find(*db_, "SELECT id FROM workout_routes WHERE uuid = ?1");
    find.bind(1, key.data(), static_cast<int>(key.size()));
    if (!find.executeStep())
        return std::nullopt;
    const int64_t id = integerFrom(find, 0);
    SQLite::Statement query(*db_, "SELECT time_ms, latitude, longitude, altitude, horizontal_accuracy, "
                                  "vertical_accuracy, course, speed FROM route_points WHERE route_id = ?1 "
                                  "ORDER BY seq LIMIT ?2 OFFSET ?3");
    query.bind(1, id);
    query.bind(2, limit > 0 ? limit : -1);
    query.bind(3, offset);
    std::vector<Location> locations;
    while (query.executeStep()) {
        Location location;
        location.timestamp = dateFrom(integerFrom(query, 0));
        location.latitude = realFrom(query, 1);
        location.longitude = realFrom(query, 2);
        location.altitude = realFrom(query, 3);
        location.horizontalAccuracy = realFrom(query, 4);
        location.verticalAccuracy = realFrom(query, 5);
        location.course = realFrom(query, 6);
        location.speed = realFrom(query, 7);
        locations.push_back(location);
    }
    return locations;
}

} // namespace vexlo::health
