// The database: the shared instance, the file and its schema, the migrations of older files and of the workouts
// once kept in the defaults.
#include "app/workouts/store/WorkoutRepository.h"

#include "app/foundation/JsonCoding.h"
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutCoding.h"
#include "app/workouts/store/WorkoutRowCoding.h"
#include "platform/core/DataDirectory.h"

#include <QDir>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cstring>

namespace vexlo {

using namespace workoutrows;

namespace {

// mkpath also succeeds when the directory already exists, so none comes back only if it is missing
// and cannot be created. The constructor accepts that none and leaves the repository closed.
std::optional<QString> defaultContainer()
{
    const QString path = DataDirectory::appGroupContainer();
    if (!QDir().mkpath(path))
        return std::nullopt;
    return path;
}

} // namespace

// Set-up -----------------------------------------------------------------------------------------------------

std::optional<QString> WorkoutRepository::sharedContainer()
{
    return defaultContainer();
}

// The Connection object is created before any attempt to open the file. The mutex can therefore be
// locked even when no database opens, and the other methods need only test `db` for null, not
// `connection_`.
WorkoutRepository::WorkoutRepository(const std::optional<QString>& containerPath)
    : connection_(std::make_unique<Connection>())
{
    setUpDatabase(containerPath);
}

WorkoutRepository::~WorkoutRepository()
{
    close();
}

// Only the database handle is dropped; the Connection and its mutex stay. Later calls can still
// take the lock, find `db` null and return their empty result, and a second close does nothing
// more.
void WorkoutRepository::close()
{
    // A statement still running on another thread finishes before the connection closes.
    std::lock_guard lock(connection_->mutex);
    connection_->db.reset();
}

bool WorkoutRepository::isOpen() const
{
    std::lock_guard lock(connection_->mutex);
    return connection_->db != nullptr;
}

void WorkoutRepository::setUpDatabase(const std::optional<QString>& containerPath)
{
    // The order matters: the optional is dereferenced only after it is known to hold a value. An
    // empty path is refused as well, since QDir would take it for the current directory.
    if (!containerPath || containerPath->isEmpty() || !QDir().mkpath(*containerPath)) {
        logFailure(QStringLiteral("Failed to get app group container URL"));
        return;
    }
    // Set before the open is tried, so `databasePath()` names the file even when opening it then
    // fails.
    path_ = QDir(*containerPath).filePath(fileName());
    // Held to the end of the set-up, including `addHeartRateSamplesColumnIfNeeded()`, which locks
    // the same mutex again on this thread. The mutex must therefore stay a recursive one.
    std::lock_guard lock(connection_->mutex);
    Sqlite::OpenOptions options;
    options.logTag = QString::fromUtf16(logTag);
    options.noun = QStringLiteral("workout database");
    options.threading = SQLite::OPEN_FULLMUTEX;
    options.damage = Sqlite::Damage::moveAsideUnreadable;
    options.movedAside = [this](const QString& kept) { setAside_ = kept; };
    Sqlite::OpenFailure failure;
    connection_->db = Sqlite::open(path_, options, &failure);
    if (!connection_->db) {
        logFailure(QStringLiteral("Failed to set up database: ") + failure.message);
        return;
    }
    // Every change of a workout row is counted, whichever statement makes it: the kept figures check the count.
    sqlite3_update_hook(
        connection_->db->getHandle(),
        [](void* connection, int, const char*, const char* table, sqlite3_int64) {
            // Writes to the side tables leave the count alone. Saving feedback, for example, does
            // not move `figuresStamp()`, so the kept range figures stay valid, while an upsert of
            // a workout moves it.
            if (std::strcmp(table, "workouts") == 0)
                ++static_cast<Connection*>(connection)->workoutRowWrites;
        },
        connection_.get());
    try {
        createTables();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to set up database: ") + describe(e));
        return;
    }
    addHeartRateSamplesColumnIfNeeded();
}

// The caller must hold the lock and have an open database. Errors are thrown from here and logged
// by `setUpDatabase()`.
void WorkoutRepository::createTables()
{
    SQLite::Database& db = *connection_->db;
    // IF NOT EXISTS leaves a table from an older file as it is, so a column added to this text
    // reaches new files only. Existing files need an ALTER TABLE step of their own, as
    // `heartRateSamples` has. The column names must match the other statements letter for letter,
    // `activeEngery` included.
    db.exec("CREATE TABLE IF NOT EXISTS \"workouts\" (\"id\" TEXT PRIMARY KEY NOT NULL, \"workoutType\" TEXT NOT "
            "NULL, \"startDate\" REAL NOT NULL, \"endDate\" REAL NOT NULL, \"duration\" REAL NOT NULL, \"distance\" "
            "REAL NOT NULL, \"activeEngery\" REAL NOT NULL, \"totalEngery\" REAL NOT NULL, \"averageHeartRate\" REAL, "
            "\"maxHeartRate\" REAL, \"heartRateSamples\" BLOB, \"averagePace\" REAL, \"elevationGain\" REAL, "
            "\"isIndoor\" INTEGER, \"temperature\" REAL, \"humidity\" REAL)");
    db.exec("CREATE INDEX IF NOT EXISTS \"index_workouts_on_startdate\" ON \"workouts\" (\"startDate\")");
    db.exec("CREATE INDEX IF NOT EXISTS \"index_workouts_on_workouttype\" ON \"workouts\" (\"workoutType\")");
    // The side tables declare no foreign key, so removing a workout does not remove their rows by
    // itself. The primary key allows one row per workout and is what the ON CONFLICT clause of the
    // migration relies on.
    db.exec("CREATE TABLE IF NOT EXISTS \"manualWeatherData\" (\"workoutId\" TEXT PRIMARY KEY NOT NULL, "
            "\"temperature\" REAL, \"humidity\" REAL, \"timestamp\" REAL NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS \"workoutLocations\" (\"workoutId\" TEXT PRIMARY KEY NOT NULL, "
            "\"latitude\" REAL NOT NULL, \"longitude\" REAL NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS \"workoutFeedback\" (\"workoutId\" TEXT PRIMARY KEY NOT NULL, "
            "\"feedback\" TEXT NOT NULL, \"tips\" BLOB, \"tryNextTime\" TEXT NOT NULL, \"languageCode\" TEXT NOT "
            "NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS \"workoutEffort\" (\"workoutId\" TEXT PRIMARY KEY NOT NULL, \"score\" "
            "INTEGER, \"estimatedScore\" INTEGER, \"isScoreOurs\" INTEGER NOT NULL, \"scoreSourceName\" TEXT, "
            "\"updatedAt\" REAL NOT NULL)");
}

// Runs after `createTables()`, so the table exists. A new file already has the column and returns
// from the loop; an older one gains it, with NULL in its existing rows.
void WorkoutRepository::addHeartRateSamplesColumnIfNeeded()
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return;
    try {
        SQLite::Statement info(*connection_->db, "PRAGMA table_info(workouts)");
        while (info.executeStep()) {
            const SQLite::Column name = info.getColumn(1);
            if (name.getType() == SQLite::TEXT && name.getString() == "heartRateSamples")
                return;
        }
        connection_->db->exec("ALTER TABLE \"workouts\" ADD COLUMN \"heartRateSamples\" BLOB");
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to add heartRateSamples column: ") + describe(e));
    }
}

// Maintenance ------------------------------------------------------------------------------------------------

void WorkoutRepository::migrateFromDefaultsIfNeeded()
{
    // The flag is written only after the transaction has succeeded, so a closed database or a
    // failed write leaves the migration to be tried again on a later call.
    if (Settings::hasCompletedWorkoutDBMigration().read())
        return;

    // The legacy values are read element by element, so that one unreadable entry does not hide the others. A
    // value of the wrong type reads as absent, as every setting does: a migration that failed on it would fail
    // again at every launch.
    QList<WorkoutData> workouts;
    QVariant storedWorkouts = Settings::workouts().suite().value(Settings::workouts().name());
    // An invalid variant means nothing was stored, which is normal and not logged.
    if (storedWorkouts.isValid() && storedWorkouts.typeId() != QMetaType::QVariantList) {
        logFailure(QStringLiteral("Migration read the stored workouts as none: they are not a list"));
        storedWorkouts = QVariant();
    }
    for (const QVariant& element : storedWorkouts.toList()) {
        const auto text = SettingsCoding::decodeString(element);
        const auto object = text ? Json::objectFromText(*text) : std::nullopt;
        // A default Decoded has no value and an empty error, which the log line below turns into
        // "no JSON object".
        const auto decoded = object ? RecordCoding::decodeWorkoutData(*object) : Decoded<WorkoutData>{};
        if (!decoded) {
            logFailure(QStringLiteral("Migration skipped a stored workout that cannot be read: ") +
                       (decoded.error.isEmpty() ? QStringLiteral("no JSON object") : decoded.error));
            continue;
        }
        workouts.append(*decoded.value);
    }

    QList<std::pair<QString, ManualWeatherData>> weather;
    QVariant storedWeather = Settings::manualWeatherData().suite().value(Settings::manualWeatherData().name());
    if (storedWeather.isValid() && storedWeather.typeId() != QMetaType::QVariantMap) {
        logFailure(QStringLiteral("Migration read the stored weather entries as none: they are not a dictionary"));
        storedWeather = QVariant();
    }
    const QVariantMap weatherMap = storedWeather.toMap();
    for (auto it = weatherMap.begin(); it != weatherMap.end(); ++it) {
        const auto text = SettingsCoding::decodeString(it.value());
        const auto object = text ? Json::objectFromText(*text) : std::nullopt;
        const auto entry = object ? ManualWeatherData::fromJson(*object) : std::nullopt;
        if (!entry) {
            logFailure(QStringLiteral("Migration skipped the unreadable weather entry of workout ") + it.key());
            continue;
        }
        weather.append({it.key(), *entry});
    }

    {
        // All decoding is finished before the lock is taken, so other threads wait only for the
        // writes.
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db) {
            logFailure(QStringLiteral("Migration failed: no database connection"));
            return;
        }
        try {
            // Workouts and weather go in together or not at all. If the program stops after the
            // commit but before the flag is written, the next run updates the same rows instead of
            // adding duplicates.
            Sqlite::transaction(*connection_->db, Sqlite::Begin::deferred, [&] {
                SQLite::Statement upsert(*connection_->db, upsertSql);
                for (const WorkoutData& workout : workouts)
                    upsertRow(upsert, workout);
                SQLite::Statement insertWeather(
                    *connection_->db,
                    "INSERT INTO \"manualWeatherData\" (\"workoutId\", \"temperature\", \"humidity\", \"timestamp\") "
                    "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (\"workoutId\") DO UPDATE SET \"temperature\" = "
                    "\"excluded\".\"temperature\", \"humidity\" = \"excluded\".\"humidity\", \"timestamp\" = "
                    "\"excluded\".\"timestamp\"");
                for (const auto& [key, entry] : weather) {
                    // The statement is reused, and SQLite refuses new bindings until it is reset.
                    // Clearing sets the parameters to NULL, so one entry's temperature cannot
                    // carry over to the next.
                    insertWeather.reset();
                    insertWeather.clearBindings();
                    insertWeather.bind(1, utf8(key));
                    bindOptional(insertWeather, 2, entry.temperature);
                    bindOptional(insertWeather, 3, entry.humidity);
                    insertWeather.bind(4, secondsSince1970(entry.timestamp));
                    insertWeather.exec();
                }
            });
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Migration failed: ") + describe(e));
            return;
        }
    }

    // Skipped entries do not hold the flag back: with ten stored workouts and one unreadable, nine
    // are saved and reported, and the tenth is not tried again.
    Settings::hasCompletedWorkoutDBMigration().write(true);
    logFailure(QStringLiteral("Migration completed: %1 workouts, %2 weather entries")
                   .arg(workouts.size())
                   .arg(weather.size()));
    // Emitted after the block above has released its lock, so directly connected slots do not run
    // under it.
    Q_EMIT workoutsSaved(workouts);
}

// A weather row counts as orphaned whenever no workout has its id, even if that workout is still
// to be saved, so workouts should be stored before this runs. Feedback, effort and location rows
// are not touched.
void WorkoutRepository::cleanupOrphanedWeatherData()
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return;
    try {
        // NOT IN would match nothing if the subquery gave a NULL; `id` is declared NOT NULL, which
        // rules that out. exec returns the number of rows deleted.
        const int changed =
            connection_->db->exec("DELETE FROM manualWeatherData WHERE workoutId NOT IN (SELECT id FROM workouts)");
        if (changed >= 1)
            logFailure(QStringLiteral("Cleaned up %1 orphaned weather records").arg(changed));
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to cleanupOrphanedWeatherData: ") + describe(e));
    }
}

} // namespace vexlo
