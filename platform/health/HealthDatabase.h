#pragma once
// The health store's file: schema, writes and the reads the store's queries are made of. Synchronous and not
// thread-safe: one owner thread per instance. The app goes through `HealthStore`; the simulated device, the
// `vexlo-device` tool and test fixtures write here directly, as the device's sensors would.

#include "platform/health/HealthTypes.h"

#include <memory>

namespace SQLite {
class Database;
}

namespace vexlo::health {

class HealthDatabase
{
public:
    /// Opens (creating when missing, with its directory) the store file in WAL mode; none with `error` set when
    /// it cannot be opened or is not a health store.
    static std::unique_ptr<HealthDatabase> open(const QString& path, QString* error = nullptr);
    ~HealthDatabase();
    HealthDatabase(const HealthDatabase&) = delete;
    HealthDatabase& operator=(const HealthDatabase&) = delete;

    const QString& path() const { return path_; }
    SQLite::Database& connection() { return *db_; }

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

        bool isEmpty() const { return quantities.empty() && workouts.empty() && routes.empty(); }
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

private:
    HealthDatabase(QString path, std::unique_ptr<SQLite::Database> db);
    friend class HealthDatabaseReader;

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
};

} // namespace vexlo::health
