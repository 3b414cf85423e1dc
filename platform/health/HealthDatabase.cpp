// The health store's file: its schema, the open with its checks, and the source rows that every write and read
// refers to.
#include "platform/health/HealthDatabase.h"

#include "platform/core/Log.h"
#include "platform/core/Sqlite.h"
#include "platform/health/HealthCoding.h"
#include "platform/health/HealthSql.h"
#include "platform/health/RoutePacking.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

// Schema. Dates are UTC milliseconds; quantity values are kept in the type's canonical unit so that sums
// and averages are computed by SQLite over one column. The covering index (type, start, end, value) serves
// every date-range query and statistic without touching the table. A route's locations are kept in runs of
// consecutive ones, packed (RoutePacking.h).
namespace {

// Kept in the file's `user_version`, where 0 means a file without a schema. A change to the tables
// needs a higher number here and a step in `open` that brings older files up to it.
constexpr int schemaVersion = 2;

// Executed in one go for a new file only. Existing files get changes through the upgrade in
// `open`, so both ways have to end with the same tables. The 'anchor' counter row is inserted
// here, so it exists from the start.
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
CREATE TABLE route_runs (
    id INTEGER PRIMARY KEY,
    route_id INTEGER NOT NULL,
    first_seq INTEGER NOT NULL,
    locations BLOB NOT NULL
);
CREATE UNIQUE INDEX route_runs_route ON route_runs (route_id, first_seq);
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

/// Stores of the first version kept a row a route location: their locations move into packed runs.
void packRouteLocations(SQLite::Database& db)
{
    // Must match `route_runs` in the schema above, or upgraded stores would differ from new ones.
    db.exec("CREATE TABLE route_runs (id INTEGER PRIMARY KEY, route_id INTEGER NOT NULL, first_seq INTEGER NOT "
            "NULL, locations BLOB NOT NULL)");
    db.exec("CREATE UNIQUE INDEX route_runs_route ON route_runs (route_id, first_seq)");
    // The order brings the locations of a route together and in sequence, so one buffer is enough
    // for the whole table. The route's id comes last, as column 8, after the eight that make up a
    // location.
    SQLite::Statement points(db, "SELECT time_ms, latitude, longitude, altitude, horizontal_accuracy, "
                                 "vertical_accuracy, course, speed, route_id FROM route_points ORDER BY route_id, seq");
    SQLite::Statement insert(db, "INSERT INTO route_runs (route_id, first_seq, locations) VALUES (?1, ?2, ?3)");
    std::vector<Location> run;
    // -1 stands for no route yet, so the first row counts as a change of route.
    int64_t route = -1;
    int64_t firstSeq = 0;
    // Writes the buffered locations as one row and moves `firstSeq` past them. If a run held 100
    // locations, a route of 250 would give rows with `first_seq` 0, 100 and 200.
    const auto flush = [&] {
        if (run.empty())
            return;
        const QByteArray packed = packing::packLocations(run);
        insert.bind(1, route);
        insert.bind(2, firstSeq);
        insert.bind(3, packed.constData(), int(packed.size()));
        insert.exec();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next flush depends on this.
        insert.reset();
        firstSeq += int64_t(run.size());
        run.clear();
    };
    while (points.executeStep()) {
        const int64_t id = integerFrom(points, 8);
        // The flush comes before `route` changes because it stores the buffer under the old id. On
        // the first row the buffer is empty and nothing is written.
        if (id != route) {
            flush();
            route = id;
            firstSeq = 0;
        }
        const Location location = locationFrom(points);
        run.push_back(location);
        if (int(run.size()) == packing::locationsPerRun)
            flush();
    }
    // Writes the last, partly filled run; without it the end of the last route would be lost with
    // the old table.
    flush();
    // Ends the read first: SQLite does not drop a table while a statement is still reading.
    points.reset();
    db.exec("DROP TABLE route_points");
}

} // namespace

std::unique_ptr<HealthDatabase> HealthDatabase::open(const QString& path, QString* error)
{
    // Set only for a file of a newer schema, so that the caller gets this message and not the
    // general one about a failed open.
    std::optional<QString> refused;
    Sqlite::OpenOptions options;
    options.logTag = QStringLiteral("HealthStore");
    options.noun = QStringLiteral("health store");
    options.busyTimeoutMs = 10000;
    options.damage = Sqlite::Damage::moveAsideUnreadable;
    options.setUp = [&](SQLite::Database& db) {
        // In WAL mode this syncs at checkpoints and not at each commit: a power cut may lose the
        // latest commits but does not damage the file.
        db.exec("PRAGMA synchronous=NORMAL");
        // A negative cache size is in KiB; a positive one would count pages.
        db.exec("PRAGMA cache_size=-" + std::to_string(pageCacheKiB));
        db.exec("PRAGMA mmap_size=" + std::to_string(mappedFileBytes));
        // A large write (a seeded history) leaves the log as large as it was; it shrinks back at the next reset.
        db.exec("PRAGMA journal_size_limit=4194304");
        // The schema declares no foreign keys, so the links through `source_id`, `workout_uuid`
        // and `route_id` hold only as far as the writing code keeps them.
        db.exec("PRAGMA foreign_keys=OFF");
        const qint64 version = integerOf(db, "PRAGMA user_version");
        if (version == 0) {
            // An immediate transaction takes the write lock at its start, so no other process can
            // create the schema between the check inside and the creation.
            Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
                // Another process may have created it while we waited for the lock.
                if (integerOf(db, "PRAGMA user_version") == 0) {
                    db.exec(schema);
                    // `user_version` is part of the transaction, so a creation that rolls back
                    // leaves 0 and the next open starts afresh.
                    db.exec("PRAGMA user_version=" + std::to_string(schemaVersion));
                }
            });
        } else if (version < schemaVersion) {
            Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
                // Read again under the lock: if another process has done the upgrade meanwhile,
                // `route_points` is gone and packing a second time would fail.
                if (integerOf(db, "PRAGMA user_version") == 1)
                    packRouteLocations(db);
                db.exec("PRAGMA user_version=" + std::to_string(schemaVersion));
            });
        } else if (version > schemaVersion) {
            // Keeps the text before throwing, since the exception ends the set-up and `open`
            // reports from `refused`.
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
    // The constructor is private, which rules out `std::make_unique`.
    return std::unique_ptr<HealthDatabase>(new HealthDatabase(path, std::move(db)));
}

HealthDatabase::HealthDatabase(QString path, std::unique_ptr<SQLite::Database> db)
    : path_(std::move(path)), db_(std::move(db)), caches_(std::make_unique<Caches>())
{
}

// Defined here because the header only declares `Caches` and `SQLite::Database`, and deleting them
// needs the full types.
HealthDatabase::~HealthDatabase() = default;

// `kib` has to be positive, as the minus sign is put in front of it. The setting holds for this
// connection only.
void HealthDatabase::setPageCache(int kib)
{
    db_->exec("PRAGMA cache_size=-" + std::to_string(kib));
}

// Keeps a reference, so the database must outlive it. Two on one database should not overlap: the
// first to end brings the small cache back for both.
HealthDatabase::BulkWrites::BulkWrites(HealthDatabase& db) : db_(db)
{
    db_.setPageCache(bulkWriteCacheKiB);
}

HealthDatabase::BulkWrites::~BulkWrites()
{
    // An exception that left a destructor would end the program, so a failure is only logged; the
    // cost is a cache that stays large.
    try {
        db_.setPageCache(pageCacheKiB);
        // Comes after the lower limit is set, and asks SQLite to free the memory it can spare.
        db_.connection().exec("PRAGMA shrink_memory");
    } catch (const std::exception& e) {
        Log::line(u"HealthStore", QStringLiteral("the page cache kept its size: %1").arg(e.what()));
    }
}

// Sources --------------------------------------------------------------------------------------------------------

void HealthDatabase::loadSources()
{
    // Fills the cache by id only; `sourceIds`, which goes from key to id, is left to
    // `lookUpSource`.
    SQLite::Statement query(*db_, "SELECT id, name, bundle_id, version, product_type, os_version, device FROM sources");
    while (query.executeStep()) {
        Caches::SourceEntry entry;
        entry.revision.source.name = Sqlite::requireText(query.getColumn(1));
        entry.revision.source.bundleIdentifier = Sqlite::requireText(query.getColumn(2));
        entry.revision.version = Sqlite::requireText(query.getColumn(3));
        entry.revision.productType = Sqlite::requireText(query.getColumn(4));
        entry.revision.operatingSystemVersion = Sqlite::requireText(query.getColumn(5));
        const QByteArray device = Sqlite::requireText(query.getColumn(6)).toUtf8();
        // Empty text means the source has no device, and `entry.device` stays unset; {} gives a
        // device with empty fields.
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
    // Looked up before the remembered values change, so when it throws, the last revision, device
    // and id still belong together.
    const qint64 id = lookUpSource(revision, device);
    caches_->lastRevision = revision;
    caches_->lastDevice = device;
    caches_->lastSourceId = id;
    return id;
}

// Tries the cache by key first, then makes sure the row exists and reads its id.
qint64 HealthDatabase::lookUpSource(const SourceRevision& revision, const std::optional<Device>& device)
{
    // The separators keep neighbouring fields apart: without them "ab" and "c" would give the same
    // key as "a" and "bc".
    QString key = revision.source.name + u'\x1f' + revision.source.bundleIdentifier + u'\x1f' + revision.version +
                  u'\x1f' + revision.productType + u'\x1f' + revision.operatingSystemVersion;
    // The other separator marks that a device follows, so a device with empty fields gets another
    // key than no device.
    if (device)
        key += u'\x1e' + device->name + u'\x1f' + device->manufacturer + u'\x1f' + device->model + u'\x1f' +
               device->hardwareVersion + u'\x1f' + device->softwareVersion;
    if (const auto found = caches_->sourceIds.find(key); found != caches_->sourceIds.end())
        return found->second;
    // No device is stored as empty text and not as NULL, because SQLite counts NULLs as distinct
    // in a UNIQUE constraint and would let the same source in again and again.
    const std::string deviceText = device ? coding::compact(coding::encodeDevice(*device)).toStdString() : "";
    // A row that is already there, perhaps written by another process, is left as it is.
    SQLite::Statement insert(*db_, "INSERT OR IGNORE INTO sources (name, bundle_id, version, product_type, "
                                   "os_version, device) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.bind(1, utf8(revision.source.name));
    insert.bind(2, utf8(revision.source.bundleIdentifier));
    insert.bind(3, utf8(revision.version));
    insert.bind(4, utf8(revision.productType));
    insert.bind(5, utf8(revision.operatingSystemVersion));
    insert.bind(6, deviceText);
    insert.exec();
    // The id is selected because an ignored insert leaves the last inserted row id at some earlier
    // row.
    SQLite::Statement select(*db_, "SELECT id FROM sources WHERE name = ?1 AND bundle_id = ?2 AND version = ?3 AND "
                                   "product_type = ?4 AND os_version = ?5 AND device = ?6");
    select.bind(1, utf8(revision.source.name));
    select.bind(2, utf8(revision.source.bundleIdentifier));
    select.bind(3, utf8(revision.version));
    select.bind(4, utf8(revision.productType));
    select.bind(5, utf8(revision.operatingSystemVersion));
    select.bind(6, deviceText);
    // OR IGNORE also passes over a row that breaks a NOT NULL column without an error; such a
    // source would be noticed here and fail the write.
    if (!select.executeStep())
        throw WriteError("source row missing after insert");
    const qint64 id = integerFrom(select, 0);
    // A write that rolls back clears these caches, so an id of a rolled-back insert is never reused.
    caches_->sources[id] = {revision, device};
    caches_->sourceIds[key] = id;
    return id;
}

} // namespace vexlo::health
