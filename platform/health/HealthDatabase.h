#pragma once
// The health store's file: schema, writes and the reads the store's queries are made of. Synchronous and not
// thread-safe: one owner thread per instance. The app goes through `HealthStore`; the simulated device, the
// `vexlo-device` tool and test fixtures write here directly, as the device's sensors would.

#include "platform/health/HealthTypes.h"

#include <QVariant>

#include <memory>

namespace SQLite {
class Database;
}

namespace vexlo::health {

class HealthDatabase
{
public:
    /// Opens (creating when missing, with its directory) the store file in WAL mode. A damaged file, or one that is
    /// no database at all, is moved aside to "<file>.corrupt-<time>" with one log line and a fresh store opens in
    /// its place; none with `error` set when the file cannot be had or was written by a newer version.
    static std::unique_ptr<HealthDatabase> open(const QString& path, QString* error = nullptr);
    ~HealthDatabase();
    HealthDatabase(const HealthDatabase&) = delete;
    HealthDatabase& operator=(const HealthDatabase&) = delete;

    const QString& path() const { return path_; }
    SQLite::Database& connection() { return *db_; }

    /// The page cache of a connection, in KiB: the app keeps several open for its lifetime, and the file's pages
    /// stay in the system's cache anyway.
    static constexpr int pageCacheKiB = 4096;
    /// How much of the file a connection reads through a mapping of it: the pages it reads are then the system's
    /// file cache, shared by every connection and handed back under pressure, not a copy of the connection's own.
    /// Pages still in the write-ahead log go through the page cache.
    static constexpr qint64 mappedFileBytes = qint64(1) << 30;
    /// The page cache while a long history is written: the UUID index of the history stays in memory.
    static constexpr int bulkWriteCacheKiB = 32768;

    /// While it lives, the connection keeps the large cache of a long write; after, the small one, and the pages
    /// held beyond that are handed back.
    class BulkWrites
    {
    public:
        explicit BulkWrites(HealthDatabase& db);
        ~BulkWrites();
        BulkWrites(const BulkWrites&) = delete;
        BulkWrites& operator=(const BulkWrites&) = delete;

    private:
        HealthDatabase& db_;
    };

    /// Samples, workouts and routes to write in one transaction.
    struct WriteBatch
    {
        std::vector<QuantitySample> quantities;
        std::vector<Workout> workouts;
        struct Route
        {
            WorkoutRoute route;
            std::vector<Location> locations;
        };
        std::vector<Route> routes;
        /// Settings to store in the same transaction (none: remove the key).
        std::vector<std::pair<QString, std::optional<QString>>> settings;

        bool isEmpty() const { return quantities.empty() && workouts.empty() && routes.empty() && settings.empty(); }
    };

    /// Writes the batch in one transaction; all or nothing. Workouts are written before the samples and routes
    /// that refer to them. A sample whose unit does not fit its type fails the batch.
    bool write(const WriteBatch& batch, QString* error = nullptr);
    /// Writes samples of any kind (routes without locations).
    bool write(const std::vector<Sample>& samples, QString* error = nullptr);

    /// Deletes one object and reports the deletion to anchored queries; false with `error` when it is not there.
    /// A workout takes the routes attached to it along.
    bool deleteObject(ObjectType type, const QUuid& uuid, QString* error = nullptr);
    /// Deletes every sample, workout and route written by sources with this bundle identifier, reporting each
    /// deletion. Returns the number of objects deleted, or -1 on failure.
    qint64 deleteObjectsFromSource(const QString& bundleIdentifier, QString* error = nullptr);

    // Authorization -------------------------------------------------------------------------------------------

    AuthorizationStatus readStatus(ObjectType type);
    AuthorizationStatus shareStatus(ObjectType type);
    void setReadStatus(const TypeSet& types, AuthorizationStatus status);
    void setShareStatus(const TypeSet& types, AuthorizationStatus status);
    /// The same answer for every type, to read and to share.
    void setEveryStatus(AuthorizationStatus status);
    /// Every type back to not determined.
    void resetAuthorization();

    void setBackgroundDelivery(ObjectType type, std::optional<UpdateFrequency> frequency);
    std::optional<UpdateFrequency> backgroundDelivery(ObjectType type);

    // Settings and state --------------------------------------------------------------------------------------

    std::optional<QString> setting(const QString& key);
    void setSetting(const QString& key, const std::optional<QString>& value);

    void setPreferredZoneConfiguration(const std::optional<WorkoutZoneConfiguration>& configuration);
    std::optional<WorkoutZoneConfiguration> preferredZoneConfiguration(QuantityType type);

    /// Number of stored objects of a type.
    qint64 count(ObjectType type);
    /// True when the store holds no sample, workout or route.
    bool isEmpty();
    /// The change counter of each sample type: it grows with every write or deletion of that type, also one made
    /// by another process.
    std::map<ObjectType, qint64> typeVersions();
    /// SQLite's data version of this connection: changes when another connection committed.
    qint64 dataVersion();

    // Reads the store's queries are made of. They throw `SQLite::Exception` when the file cannot be read;
    // the store turns that into `databaseInaccessible`. ---------------------------------------------------------

    /// The samples of a type that the predicate selects, sorted (saving order without descriptors), at most
    /// `limit` (0: all).
    std::vector<Sample> samples(ObjectType type, const Predicate& predicate, int limit,
                                const std::vector<SortDescriptor>& sort);

    /// Statistics over every sample that the predicate selects (the samples counted whole); none when no sample
    /// matches. `options` must fit the type's aggregation style.
    std::optional<Statistics> statistics(QuantityType type, const Predicate& predicate, int options);

    /// Statistics per interval [boundaries[i], boundaries[i + 1]) over the samples that the predicate selects,
    /// cumulative samples split in proportion to their time in each interval. One entry per interval, with
    /// absent quantities where an interval holds no data.
    std::vector<Statistics> intervalStatistics(QuantityType type, const Predicate& predicate, int options,
                                               const std::vector<QDateTime>& boundaries);

    /// The earliest and the latest start of the samples of a type; none without samples.
    std::optional<std::pair<QDateTime, QDateTime>> startSpan(ObjectType type);
    /// The longest sample of a type written so far, in milliseconds.
    qint64 longestSampleDuration(ObjectType type);

    struct Changes
    {
        std::vector<Sample> added;
        std::vector<DeletedObject> deleted;
        qint64 anchor = 0;
    };
    /// What was added (matching the predicate) and deleted (of the type) after `anchor`, in change order, at most
    /// `limit` changes (0: all), and the anchor to continue from. Without an anchor: every matching sample, no
    /// deletions.
    Changes changes(ObjectType type, const Predicate& predicate, std::optional<qint64> anchor, int limit);

    /// The locations of a route in recorded order, `limit` of them from `offset`; none when there is no such route.
    std::optional<std::vector<Location>> routeLocations(const QUuid& route, int offset, int limit);

private:
    HealthDatabase(QString path, std::unique_ptr<SQLite::Database> db);
    struct Caches;

    void setPageCache(int kib);
    qint64 sourceId(const SourceRevision& revision, const std::optional<Device>& device);
    qint64 lookUpSource(const SourceRevision& revision, const std::optional<Device>& device);
    void loadSources();
    std::vector<Sample> readSamples(ObjectType type, const QString& where, const std::vector<QVariant>& binds,
                                    const QString& orderAndLimit);

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<Caches> caches_;
};

} // namespace vexlo::health
