#include "app/workouts/store/WorkoutRepository.h"

#include "app/foundation/JsonCoding.h"
#include "app/settings/Settings.h"
#include "app/workouts/model/WorkoutCoding.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/Sqlite.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <set>
#include <variant>

namespace vexlo {

namespace {

constexpr auto logTag = u"WorkoutRepository";

void logFailure(const QString& text)
{
    Log::line(logTag, text);
}

QString describe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// "?N", the numbered SQL parameter. Appended rather than "?" + text, which GCC 12 at -O2 wrongly reports as an
/// overlapping copy (-Wrestrict).
std::string parameter(size_t number)
{
    std::string text = "?";
    text += std::to_string(number);
    return text;
}

double secondsSince1970(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

// Column readers: the strict ones of Sqlite, so a file of another program's making cannot pass NULL or text for a
// number; these add what is particular to workouts.
using Sqlite::optionalBool;
using Sqlite::optionalInteger;
using Sqlite::optionalReal;
using Sqlite::optionalText;
using Sqlite::requireBool;
using Sqlite::requireReal;
using Sqlite::requireText;

/// The bytes of a blob or of a text (other writers may store JSON as text); none for anything else, so that a
/// stored list of the wrong kind only loses that list, not its row.
std::optional<QByteArray> optionalBytes(const SQLite::Column& column)
{
    const int type = column.getType();
    if (type == SQLite::BLOB || type == SQLite::TEXT)
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    return std::nullopt;
}

QDateTime dateFromSeconds(double seconds, const SQLite::Column& column)
{
    // Beyond ±10^11 s (about 3,000 years) the value is no date of this system.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e11)
        throw Sqlite::ColumnError(std::string("column ") + column.getName() + " holds no date");
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

QDateTime requireDate(const SQLite::Column& column)
{
    return dateFromSeconds(requireReal(column), column);
}

/// The UUID of a canonical text; none for anything else.
std::optional<QUuid> uuidFromText(QAnyStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

/// The id column of a row, parsed straight from its bytes; a value that is no text throws `Sqlite::ColumnError`.
std::optional<QUuid> requireId(const SQLite::Column& column)
{
    if (column.getType() != SQLite::TEXT)
        Sqlite::wrongKind(column, "a text");
    return uuidFromText(QLatin1StringView(column.getText(), column.getBytes()));
}

/// The kind column: the stored names repeat, so the shared text of a known name is handed out instead of a copy.
QString requireKind(const SQLite::Column& column)
{
    if (column.getType() != SQLite::TEXT)
        Sqlite::wrongKind(column, "a text");
    const QLatin1StringView bytes(column.getText(), column.getBytes());
    static const std::array<QString, WorkoutTypes::table.size()> known = [] {
        std::array<QString, WorkoutTypes::table.size()> names;
        for (size_t i = 0; i < names.size(); ++i)
            names[i] = QString::fromLatin1(WorkoutTypes::table[i].rawValue);
        return names;
    }();
    for (const QString& name : known) {
        if (bytes == name)
            return name;
    }
    return QString::fromUtf8(column.getText(), column.getBytes());
}

// Binding.

void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<bool>& value)
{
    if (value)
        statement.bind(index, *value ? 1 : 0);
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<qint64>& value)
{
    if (value)
        statement.bind(index, static_cast<int64_t>(*value));
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<QString>& value)
{
    if (value)
        statement.bind(index, utf8(*value));
    else
        statement.bind(index);
}

void bindBytes(SQLite::Statement& statement, int index, const std::optional<QByteArray>& bytes)
{
    if (bytes)
        statement.bind(index, bytes->constData(), int(bytes->size()));
    else
        statement.bind(index);
}

constexpr const char* workoutColumns =
    "\"id\", \"workoutType\", \"startDate\", \"endDate\", \"duration\", \"distance\", \"activeEngery\", "
    "\"totalEngery\", \"averageHeartRate\", \"maxHeartRate\", \"heartRateSamples\", \"averagePace\", "
    "\"elevationGain\", \"isIndoor\", \"temperature\", \"humidity\"";

std::string selectWorkouts(const std::string& rest)
{
    return std::string("SELECT ") + workoutColumns + " FROM \"workouts\"" + (rest.empty() ? "" : " " + rest);
}

constexpr const char* upsertSql =
    "INSERT INTO \"workouts\" (\"id\", \"workoutType\", \"startDate\", \"endDate\", \"duration\", \"distance\", "
    "\"activeEngery\", \"totalEngery\", \"averageHeartRate\", \"maxHeartRate\", \"heartRateSamples\", "
    "\"averagePace\", \"elevationGain\", \"isIndoor\", \"temperature\", \"humidity\") "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16) "
    "ON CONFLICT (\"id\") DO UPDATE SET \"workoutType\" = \"excluded\".\"workoutType\", "
    "\"startDate\" = \"excluded\".\"startDate\", \"endDate\" = \"excluded\".\"endDate\", "
    "\"duration\" = \"excluded\".\"duration\", \"distance\" = \"excluded\".\"distance\", "
    "\"activeEngery\" = \"excluded\".\"activeEngery\", \"totalEngery\" = \"excluded\".\"totalEngery\", "
    "\"averageHeartRate\" = \"excluded\".\"averageHeartRate\", \"maxHeartRate\" = \"excluded\".\"maxHeartRate\", "
    "\"heartRateSamples\" = \"excluded\".\"heartRateSamples\", \"averagePace\" = \"excluded\".\"averagePace\", "
    "\"elevationGain\" = \"excluded\".\"elevationGain\", \"isIndoor\" = \"excluded\".\"isIndoor\", "
    "\"temperature\" = \"excluded\".\"temperature\", \"humidity\" = \"excluded\".\"humidity\"";

void bindWorkout(SQLite::Statement& statement, const WorkoutData& workout)
{
    statement.bind(1, utf8(idText(workout.id)));
    statement.bind(2, utf8(workout.workoutType));
    statement.bind(3, secondsSince1970(workout.startDate));
    statement.bind(4, secondsSince1970(workout.endDate));
    statement.bind(5, workout.duration);
    statement.bind(6, workout.distance);
    statement.bind(7, workout.activeEngery);
    statement.bind(8, workout.totalEngery);
    bindOptional(statement, 9, workout.averageHeartRate);
    bindOptional(statement, 10, workout.maxHeartRate);
    bindBytes(statement, 11, WorkoutRepository::encodeHeartRateSamples(workout.heartRateSamples));
    bindOptional(statement, 12, workout.averagePace);
    bindOptional(statement, 13, workout.elevationGain);
    bindOptional(statement, 14, workout.isIndoor);
    bindOptional(statement, 15, workout.temperature);
    bindOptional(statement, 16, workout.humidity);
}

void upsertRow(SQLite::Statement& statement, const WorkoutData& workout)
{
    statement.reset();
    statement.clearBindings();
    bindWorkout(statement, workout);
    statement.exec();
}

/// The record of a row selected with `workoutColumns` from column `offset`; none when its id is no UUID.
/// Throws `Sqlite::ColumnError` when a value does not fit its column.
std::optional<WorkoutData> workoutFromRow(SQLite::Statement& row)
{
    const auto id = requireId(row.getColumn(0));
    if (!id)
        return std::nullopt;
    WorkoutData workout;
    workout.id = *id;
    workout.workoutType = requireKind(row.getColumn(1));
    workout.startDate = requireDate(row.getColumn(2));
    workout.endDate = requireDate(row.getColumn(3));
    workout.duration = requireReal(row.getColumn(4));
    workout.distance = requireReal(row.getColumn(5));
    workout.activeEngery = requireReal(row.getColumn(6));
    workout.totalEngery = requireReal(row.getColumn(7));
    workout.averageHeartRate = optionalReal(row.getColumn(8));
    workout.maxHeartRate = optionalReal(row.getColumn(9));
    if (const auto bytes = optionalBytes(row.getColumn(10)))
        workout.heartRateSamples = WorkoutRepository::decodeHeartRateSamples(*bytes);
    workout.averagePace = optionalReal(row.getColumn(11));
    workout.elevationGain = optionalReal(row.getColumn(12));
    workout.isIndoor = optionalBool(row.getColumn(13));
    workout.temperature = optionalReal(row.getColumn(14));
    workout.humidity = optionalReal(row.getColumn(15));
    return workout;
}

std::optional<WorkoutSummaryRow> summaryFromRow(SQLite::Statement& row)
{
    const auto id = requireId(row.getColumn(0));
    if (!id)
        return std::nullopt;
    WorkoutSummaryRow summary;
    summary.id = *id;
    summary.workoutType = requireKind(row.getColumn(1));
    summary.startDate = requireDate(row.getColumn(2));
    summary.duration = requireReal(row.getColumn(3));
    summary.distance = requireReal(row.getColumn(4));
    summary.activeEnergy = requireReal(row.getColumn(5));
    summary.elevationGain = optionalReal(row.getColumn(6));
    summary.averageHeartRate = optionalReal(row.getColumn(7));
    summary.averagePace = optionalReal(row.getColumn(8));
    return summary;
}

/// The id text of a row, for the line that says which row was left out.
QString rowIdForLog(SQLite::Statement& row)
{
    const SQLite::Column column = row.getColumn(0);
    if (column.getType() == SQLite::TEXT)
        return QString::fromUtf8(column.getText(), column.getBytes()).left(64);
    return QStringLiteral("(no id)");
}

// Hooks: installed at launch, read by every writer thread.
struct HookSlots
{
    std::mutex mutex;
    WorkoutRepository::WorkoutsSavedHook saved;
    WorkoutRepository::WorkoutsDeletedHook deleted;
    WorkoutRepository::WorkoutDetailsChangedHook detailsChanged;
    WorkoutRepository::AllWorkoutsDeletedHook allDeleted;
};

HookSlots& hookSlots()
{
    static HookSlots slots;
    return slots;
}

template <typename Hook> Hook copyHook(Hook HookSlots::*slot)
{
    auto& slots = hookSlots();
    std::lock_guard lock(slots.mutex);
    return slots.*slot;
}

template <typename Hook> void storeHook(Hook HookSlots::*slot, Hook hook)
{
    Hook previous;
    {
        auto& slots = hookSlots();
        std::lock_guard lock(slots.mutex);
        previous = std::exchange(slots.*slot, std::move(hook));
    }
    // `previous` is released here, outside the lock.
}

std::atomic<WorkoutRepository*> sharedOverride{nullptr};

std::optional<QString> defaultContainer()
{
    const QString path = DataDirectory::appGroupContainer();
    if (!QDir().mkpath(path))
        return std::nullopt;
    return path;
}

using Bound = std::variant<double, std::string>;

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

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

struct WorkoutRepository::Connection
{
    std::unique_ptr<SQLite::Database> db;
    /// One statement at a time; a transaction holds it for its whole body.
    std::recursive_mutex mutex;
};

namespace {

/// Runs one statement about a workout under the connection's lock. A closed database or a failure (logged) gives
/// the empty result: false or no value.
template <typename Result, typename Guarded, typename Body>
Result forWorkout(Guarded& connection, const char* operation, const QUuid& id, Body&& body)
{
    std::lock_guard lock(connection.mutex);
    if (!connection.db)
        return Result{};
    try {
        return body(*connection.db);
    } catch (const std::exception& e) {
        logFailure(
            QStringLiteral("Failed to %1 for workout %2: %3").arg(QLatin1String(operation), idText(id), describe(e)));
        return Result{};
    }
}

} // namespace

// Set-up -----------------------------------------------------------------------------------------------------

WorkoutRepository& WorkoutRepository::shared()
{
    if (auto* override = sharedOverride.load())
        return *override;
    return SharedInstance<WorkoutRepository>::get("WorkoutRepository");
}

void WorkoutRepository::closeShared()
{
    if (auto* repository = SharedInstance<WorkoutRepository>::find())
        repository->close();
}

void WorkoutRepository::overrideSharedForTesting(WorkoutRepository* repository)
{
    sharedOverride.store(repository);
}

std::optional<QString> WorkoutRepository::sharedContainer()
{
    return defaultContainer();
}

WorkoutRepository::WorkoutRepository(const std::optional<QString>& containerPath)
    : connection_(std::make_unique<Connection>())
{
    setUpDatabase(containerPath);
}

WorkoutRepository::~WorkoutRepository()
{
    close();
}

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

void WorkoutRepository::setOnWorkoutsSaved(WorkoutsSavedHook hook)
{
    storeHook(&HookSlots::saved, std::move(hook));
}

void WorkoutRepository::setOnWorkoutsDeleted(WorkoutsDeletedHook hook)
{
    storeHook(&HookSlots::deleted, std::move(hook));
}

void WorkoutRepository::setOnWorkoutDetailsChanged(WorkoutDetailsChangedHook hook)
{
    storeHook(&HookSlots::detailsChanged, std::move(hook));
}

void WorkoutRepository::setOnAllWorkoutsDeleted(AllWorkoutsDeletedHook hook)
{
    storeHook(&HookSlots::allDeleted, std::move(hook));
}

void WorkoutRepository::setUpDatabase(const std::optional<QString>& containerPath)
{
    if (!containerPath || containerPath->isEmpty() || !QDir().mkpath(*containerPath)) {
        logFailure(QStringLiteral("Failed to get app group container URL"));
        return;
    }
    path_ = QDir(*containerPath).filePath(fileName());
    std::lock_guard lock(connection_->mutex);
    Sqlite::OpenOptions options;
    options.logTag = QString::fromUtf16(logTag);
    options.noun = QStringLiteral("workout database");
    options.threading = SQLite::OPEN_FULLMUTEX;
    options.damage = Sqlite::Damage::moveAsideCorrupt;
    Sqlite::OpenFailure failure;
    connection_->db = Sqlite::open(path_, options, &failure);
    if (!connection_->db) {
        logFailure(QStringLiteral("Failed to set up database: ") + failure.message);
        return;
    }
    try {
        createTables();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to set up database: ") + describe(e));
        return;
    }
    addHeartRateSamplesColumnIfNeeded();
}

void WorkoutRepository::createTables()
{
    SQLite::Database& db = *connection_->db;
    db.exec("CREATE TABLE IF NOT EXISTS \"workouts\" (\"id\" TEXT PRIMARY KEY NOT NULL, \"workoutType\" TEXT NOT "
            "NULL, \"startDate\" REAL NOT NULL, \"endDate\" REAL NOT NULL, \"duration\" REAL NOT NULL, \"distance\" "
            "REAL NOT NULL, \"activeEngery\" REAL NOT NULL, \"totalEngery\" REAL NOT NULL, \"averageHeartRate\" REAL, "
            "\"maxHeartRate\" REAL, \"heartRateSamples\" BLOB, \"averagePace\" REAL, \"elevationGain\" REAL, "
            "\"isIndoor\" INTEGER, \"temperature\" REAL, \"humidity\" REAL)");
    db.exec("CREATE INDEX IF NOT EXISTS \"index_workouts_on_startdate\" ON \"workouts\" (\"startDate\")");
    db.exec("CREATE INDEX IF NOT EXISTS \"index_workouts_on_workouttype\" ON \"workouts\" (\"workoutType\")");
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

// Stored forms -----------------------------------------------------------------------------------------------

std::optional<QByteArray>
WorkoutRepository::encodeHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples)
{
    if (!samples || samples->isEmpty())
        return std::nullopt;
    QByteArray out;
    out.reserve(samples->size() * 48 + 2);
    out += '[';
    for (qsizetype i = 0; i < samples->size(); ++i) {
        const HeartRateSample& sample = (*samples)[i];
        // JSON cannot carry these: the list is not encodable, and nothing is stored.
        if (!std::isfinite(sample.bpm) || !sample.timestamp.isValid())
            return std::nullopt;
        if (i > 0)
            out += ',';
        out += RecordCoding::encode(sample);
    }
    out += ']';
    return out;
}

std::optional<QList<HeartRateSample>> WorkoutRepository::decodeHeartRateSamples(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<HeartRateSample> samples;
    samples.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            return std::nullopt;
        const auto decoded = RecordCoding::decodeHeartRateSample(value.toObject());
        if (!decoded)
            return std::nullopt;
        samples.append(*decoded.value);
    }
    return samples;
}

std::optional<QByteArray> WorkoutRepository::encodeTips(const QStringList& tips)
{
    if (tips.isEmpty())
        return std::nullopt;
    return QJsonDocument(QJsonArray::fromStringList(tips)).toJson(QJsonDocument::Compact);
}

std::optional<QStringList> WorkoutRepository::decodeTips(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList tips;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        tips.append(value.toString());
    }
    return tips;
}

QString WorkoutRepository::escapeLikePattern(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// Maintenance ------------------------------------------------------------------------------------------------

void WorkoutRepository::migrateFromDefaultsIfNeeded()
{
    if (Settings::hasCompletedWorkoutDBMigration().read())
        return;

    // The legacy values are read element by element, so that one unreadable entry does not hide the others. A
    // value of the wrong type reads as absent, as every setting does: a migration that failed on it would fail
    // again at every launch.
    QList<WorkoutData> workouts;
    QVariant storedWorkouts = Settings::workouts().suite().value(Settings::workouts().name());
    if (storedWorkouts.isValid() && storedWorkouts.typeId() != QMetaType::QVariantList) {
        logFailure(QStringLiteral("Migration read the stored workouts as none: they are not a list"));
        storedWorkouts = QVariant();
    }
    for (const QVariant& element : storedWorkouts.toList()) {
        const auto text = SettingsCoding::decodeString(element);
        const auto object = text ? Json::objectFromText(*text) : std::nullopt;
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
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db) {
            logFailure(QStringLiteral("Migration failed: no database connection"));
            return;
        }
        try {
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

    Settings::hasCompletedWorkoutDBMigration().write(true);
    logFailure(QStringLiteral("Migration completed: %1 workouts, %2 weather entries")
                   .arg(workouts.size())
                   .arg(weather.size()));
    if (auto hook = copyHook(&HookSlots::saved))
        hook(workouts);
}

void WorkoutRepository::cleanupOrphanedWeatherData()
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return;
    try {
        const int changed =
            connection_->db->exec("DELETE FROM manualWeatherData WHERE workoutId NOT IN (SELECT id FROM workouts)");
        if (changed >= 1)
            logFailure(QStringLiteral("Cleaned up %1 orphaned weather records").arg(changed));
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to cleanupOrphanedWeatherData: ") + describe(e));
    }
}

// Workout rows -----------------------------------------------------------------------------------------------

bool WorkoutRepository::upsert(const WorkoutData& workout)
{
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        try {
            SQLite::Statement statement(*connection_->db, upsertSql);
            bindWorkout(statement, workout);
            statement.exec();
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to upsert workout %1: %2").arg(idText(workout.id), describe(e)));
            return false;
        }
    }
    if (auto hook = copyHook(&HookSlots::saved))
        hook({workout});
    return true;
}

bool WorkoutRepository::upsertBatch(const QList<WorkoutData>& workouts)
{
    if (workouts.isEmpty())
        return true;
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        try {
            Sqlite::transaction(*connection_->db, Sqlite::Begin::deferred, [&] {
                SQLite::Statement statement(*connection_->db, upsertSql);
                for (const WorkoutData& workout : workouts)
                    upsertRow(statement, workout);
            });
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to upsertBatch %1 workouts: %2").arg(workouts.size()).arg(describe(e)));
            return false;
        }
    }
    if (auto hook = copyHook(&HookSlots::saved))
        hook(workouts);
    return true;
}

std::optional<WorkoutData> WorkoutRepository::get(const QUuid& id)
{
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return std::nullopt;
    try {
        SQLite::Statement statement(*connection_->db, selectWorkouts("WHERE \"id\" = ?1 LIMIT 1"));
        statement.bind(1, utf8(idText(id)));
        if (!statement.executeStep())
            return std::nullopt;
        return workoutFromRow(statement);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Failed to get workout %1: %2").arg(idText(id), describe(e)));
        return std::nullopt;
    }
}

bool WorkoutRepository::deleteWorkout(const QUuid& id)
{
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        const std::string key = utf8(idText(id));
        try {
            for (const char* sql : {"DELETE FROM \"workouts\" WHERE \"id\" = ?1",
                                    "DELETE FROM \"manualWeatherData\" WHERE \"workoutId\" = ?1",
                                    "DELETE FROM \"workoutLocations\" WHERE \"workoutId\" = ?1",
                                    "DELETE FROM \"workoutFeedback\" WHERE \"workoutId\" = ?1",
                                    "DELETE FROM \"workoutEffort\" WHERE \"workoutId\" = ?1"}) {
                SQLite::Statement statement(*connection_->db, sql);
                statement.bind(1, key);
                statement.exec();
            }
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to delete workout %1: %2").arg(idText(id), describe(e)));
            return false;
        }
    }
    if (auto hook = copyHook(&HookSlots::deleted))
        hook({id});
    return true;
}

bool WorkoutRepository::deleteAll()
{
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        try {
            connection_->db->exec("DELETE FROM \"workouts\"");
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to deleteAll: ") + describe(e));
            return false;
        }
    }
    if (auto hook = copyHook(&HookSlots::allDeleted))
        hook();
    return true;
}

// Side data --------------------------------------------------------------------------------------------------

bool WorkoutRepository::setFeedback(const WorkoutFeedbackContent& content, const QString& languageCode, const QUuid& id)
{
    return forWorkout<bool>(*connection_, "setFeedback", id, [&](SQLite::Database& db) -> bool {
        SQLite::Statement statement(
            db,
            "INSERT INTO \"workoutFeedback\" (\"workoutId\", \"feedback\", \"tips\", \"tryNextTime\", "
            "\"languageCode\") VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (\"workoutId\") DO UPDATE SET \"feedback\" = "
            "\"excluded\".\"feedback\", \"tips\" = \"excluded\".\"tips\", \"tryNextTime\" = "
            "\"excluded\".\"tryNextTime\", \"languageCode\" = \"excluded\".\"languageCode\"");
        statement.bind(1, utf8(idText(id)));
        statement.bind(2, utf8(content.feedback));
        bindBytes(statement, 3, encodeTips(content.tips));
        statement.bind(4, utf8(content.tryNextTime));
        statement.bind(5, utf8(languageCode));
        statement.exec();
        return true;
    });
}

std::optional<StoredWorkoutFeedback> WorkoutRepository::getFeedback(const QUuid& id)
{
    return forWorkout<std::optional<StoredWorkoutFeedback>>(
        *connection_, "getFeedback", id, [&](SQLite::Database& db) -> std::optional<StoredWorkoutFeedback> {
            SQLite::Statement statement(db, "SELECT \"feedback\", \"tips\", \"tryNextTime\", \"languageCode\" FROM "
                                            "\"workoutFeedback\" WHERE \"workoutId\" = ?1 LIMIT 1");
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep())
                return std::nullopt;
            StoredWorkoutFeedback feedback;
            feedback.feedback = requireText(statement.getColumn(0));
            if (const auto bytes = optionalBytes(statement.getColumn(1)))
                feedback.tips = decodeTips(*bytes);
            feedback.tryNextTime = requireText(statement.getColumn(2));
            feedback.languageCode = requireText(statement.getColumn(3));
            return feedback;
        });
}

bool WorkoutRepository::setEffort(const WorkoutEffort& effort, const QUuid& id)
{
    return forWorkout<bool>(*connection_, "setEffort", id, [&](SQLite::Database& db) -> bool {
        SQLite::Statement statement(
            db,
            "INSERT INTO \"workoutEffort\" (\"workoutId\", \"score\", \"estimatedScore\", \"isScoreOurs\", "
            "\"scoreSourceName\", \"updatedAt\") VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (\"workoutId\") DO "
            "UPDATE SET \"score\" = \"excluded\".\"score\", \"estimatedScore\" = \"excluded\".\"estimatedScore\", "
            "\"isScoreOurs\" = \"excluded\".\"isScoreOurs\", \"scoreSourceName\" = \"excluded\".\"scoreSourceName\", "
            "\"updatedAt\" = \"excluded\".\"updatedAt\"");
        statement.bind(1, utf8(idText(id)));
        bindOptional(statement, 2, effort.score ? std::optional<qint64>(*effort.score) : std::nullopt);
        bindOptional(statement, 3,
                     effort.estimatedScore ? std::optional<qint64>(*effort.estimatedScore) : std::nullopt);
        statement.bind(4, effort.isScoreOurs ? 1 : 0);
        bindOptional(statement, 5, effort.scoreSourceName);
        statement.bind(6, secondsSince1970(Clock::now()));
        statement.exec();
        return true;
    });
}

std::optional<WorkoutEffort> WorkoutRepository::getEffort(const QUuid& id)
{
    return forWorkout<std::optional<WorkoutEffort>>(
        *connection_, "getEffort", id, [&](SQLite::Database& db) -> std::optional<WorkoutEffort> {
            SQLite::Statement statement(
                db, "SELECT \"score\", \"estimatedScore\", \"isScoreOurs\", \"scoreSourceName\" FROM "
                    "\"workoutEffort\" WHERE \"workoutId\" = ?1 LIMIT 1");
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep())
                return std::nullopt;
            WorkoutEffort effort;
            if (const auto score = optionalInteger(statement.getColumn(0)))
                effort.score = int(*score);
            if (const auto estimated = optionalInteger(statement.getColumn(1)))
                effort.estimatedScore = int(*estimated);
            effort.isScoreOurs = requireBool(statement.getColumn(2));
            effort.scoreSourceName = optionalText(statement.getColumn(3));
            return effort;
        });
}

bool WorkoutRepository::updateHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples, const QUuid& id)
{
    return forWorkout<bool>(*connection_, "updateHeartRateSamples", id, [&](SQLite::Database& db) -> bool {
        SQLite::Statement statement(db, "UPDATE \"workouts\" SET \"heartRateSamples\" = ?1 WHERE \"id\" = ?2");
        bindBytes(statement, 1, encodeHeartRateSamples(samples));
        statement.bind(2, utf8(idText(id)));
        statement.exec();
        return true;
    });
}

std::optional<QList<HeartRateSample>> WorkoutRepository::getHeartRateSamples(const QUuid& id)
{
    return forWorkout<std::optional<QList<HeartRateSample>>>(
        *connection_, "getHeartRateSamples", id, [&](SQLite::Database& db) -> std::optional<QList<HeartRateSample>> {
            SQLite::Statement statement(db, "SELECT \"heartRateSamples\" FROM \"workouts\" WHERE \"id\" = ?1 LIMIT 1");
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep())
                return std::nullopt;
            const auto bytes = optionalBytes(statement.getColumn(0));
            return bytes ? decodeHeartRateSamples(*bytes) : std::nullopt;
        });
}

bool WorkoutRepository::setManualWeather(const ManualWeatherData& weather, const QUuid& id)
{
    const bool stored = forWorkout<bool>(*connection_, "setManualWeather", id, [&](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "INSERT INTO \"manualWeatherData\" (\"workoutId\", \"temperature\", \"humidity\", \"timestamp\") "
                "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (\"workoutId\") DO UPDATE SET \"temperature\" = "
                "\"excluded\".\"temperature\", \"humidity\" = \"excluded\".\"humidity\", \"timestamp\" = "
                "\"excluded\".\"timestamp\"");
        statement.bind(1, utf8(idText(id)));
        bindOptional(statement, 2, weather.temperature);
        bindOptional(statement, 3, weather.humidity);
        statement.bind(4, secondsSince1970(weather.timestamp));
        statement.exec();
        return true;
    });
    if (!stored)
        return false;
    if (auto hook = copyHook(&HookSlots::detailsChanged))
        hook(id);
    return true;
}

std::optional<ManualWeatherData> WorkoutRepository::getManualWeather(const QUuid& id)
{
    return forWorkout<std::optional<ManualWeatherData>>(
        *connection_, "getManualWeather", id, [&](SQLite::Database& db) -> std::optional<ManualWeatherData> {
            SQLite::Statement statement(
                db, "SELECT \"temperature\", \"humidity\", \"timestamp\" FROM \"manualWeatherData\" "
                    "WHERE \"workoutId\" = ?1 LIMIT 1");
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep())
                return std::nullopt;
            ManualWeatherData weather;
            weather.temperature = optionalReal(statement.getColumn(0));
            weather.humidity = optionalReal(statement.getColumn(1));
            weather.timestamp = requireDate(statement.getColumn(2));
            return weather;
        });
}

bool WorkoutRepository::saveLocation(double latitude, double longitude, const QUuid& id)
{
    const bool stored = forWorkout<bool>(*connection_, "saveLocation", id, [&](SQLite::Database& db) {
        SQLite::Statement statement(db, "INSERT INTO \"workoutLocations\" (\"workoutId\", \"latitude\", \"longitude\") "
                                        "VALUES (?1, ?2, ?3) ON CONFLICT (\"workoutId\") DO UPDATE SET \"latitude\" = "
                                        "\"excluded\".\"latitude\", \"longitude\" = \"excluded\".\"longitude\"");
        statement.bind(1, utf8(idText(id)));
        statement.bind(2, latitude);
        statement.bind(3, longitude);
        statement.exec();
        return true;
    });
    if (!stored)
        return false;
    if (auto hook = copyHook(&HookSlots::detailsChanged))
        hook(id);
    return true;
}

std::optional<WorkoutCoordinate> WorkoutRepository::getLocation(const QUuid& id)
{
    return forWorkout<std::optional<WorkoutCoordinate>>(
        *connection_, "getLocation", id, [&](SQLite::Database& db) -> std::optional<WorkoutCoordinate> {
            SQLite::Statement statement(
                db, "SELECT \"latitude\", \"longitude\" FROM \"workoutLocations\" WHERE \"workoutId\" = ?1 LIMIT 1");
            statement.bind(1, utf8(idText(id)));
            if (!statement.executeStep())
                return std::nullopt;
            return WorkoutCoordinate{requireReal(statement.getColumn(0)), requireReal(statement.getColumn(1))};
        });
}

// Queries ----------------------------------------------------------------------------------------------------

QList<WorkoutData> WorkoutRepository::queryWorkouts(const QString& failureText, const std::string& sql,
                                                    const std::function<void(SQLite::Statement&)>& bind, int stopAfter)
{
    QList<WorkoutData> result;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return result;
    try {
        SQLite::Statement statement(*connection_->db, sql);
        if (bind)
            bind(statement);
        while (statement.executeStep()) {
            try {
                if (auto workout = workoutFromRow(statement)) {
                    result.append(std::move(*workout));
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
        return {};
    }
    return result;
}

std::optional<WorkoutData> WorkoutRepository::queryOneWorkout(const QString& failureText, const std::string& sql)
{
    // The first row that decodes, as a list query would give it.
    const QList<WorkoutData> rows = queryWorkouts(failureText, sql, {}, 1);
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
    const std::string sql = selectWorkouts(ofType ? "WHERE \"workoutType\" = ?1 ORDER BY \"startDate\" DESC LIMIT ?2"
                                                  : "ORDER BY \"startDate\" DESC LIMIT ?1");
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
    return queryWorkouts(
        QStringLiteral("Failed to query workouts(from:to:): "),
        selectWorkouts("WHERE \"startDate\" >= ?1 AND \"startDate\" <= ?2 ORDER BY \"startDate\" DESC"),
        [&](SQLite::Statement& statement) {
            statement.bind(1, secondsSince1970(from));
            statement.bind(2, secondsSince1970(to));
        });
}

QList<WorkoutData> WorkoutRepository::workoutsInYear(int year)
{
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate first(year, 1, 1);
    const QDate next(year + 1, 1, 1);
    if (!first.isValid() || !next.isValid())
        return {};
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = next.startOfDay(zone);
    if (!start.isValid() || !end.isValid())
        return {};
    return queryWorkouts(QStringLiteral("Failed to query workouts(inYear: %1): ").arg(year),
                         selectWorkouts("WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY \"startDate\" DESC"),
                         [&](SQLite::Statement& statement) {
                             statement.bind(1, secondsSince1970(start));
                             statement.bind(2, secondsSince1970(end));
                         });
}

QList<WorkoutData> WorkoutRepository::previousWorkouts(const QString& ofType, const IndoorFilter& indoor,
                                                       const QDateTime& before, int limit)
{
    std::string where = "WHERE \"workoutType\" = ?1 AND \"startDate\" < ?2";
    if (indoor)
        where += *indoor ? " AND \"isIndoor\" IS ?4" : " AND \"isIndoor\" IS NULL";
    return queryWorkouts(QStringLiteral("Failed to query previousWorkouts(ofType:%1): ").arg(ofType),
                         selectWorkouts(where + " ORDER BY \"startDate\" DESC LIMIT ?3"),
                         [&](SQLite::Statement& statement) {
                             statement.bind(1, utf8(ofType));
                             statement.bind(2, secondsSince1970(before));
                             statement.bind(3, limit);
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
        SQLite::Statement statement(*connection_->db,
                                    "SELECT \"id\", \"workoutType\", \"startDate\", \"duration\", \"distance\", "
                                    "\"activeEngery\", \"elevationGain\", \"averageHeartRate\", \"averagePace\" FROM "
                                    "\"workouts\" WHERE \"startDate\" >= ?1 AND \"startDate\" < ?2 ORDER BY "
                                    "\"startDate\" ASC");
        statement.bind(1, secondsSince1970(from));
        statement.bind(2, secondsSince1970(to));
        while (statement.executeStep()) {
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
    return queryOneWorkout(QStringLiteral("Failed to query longestDurationWorkout: "),
                           selectWorkouts("ORDER BY \"duration\" DESC LIMIT 1"));
}

std::optional<WorkoutData> WorkoutRepository::longestDistanceWorkout()
{
    return queryOneWorkout(QStringLiteral("Failed to query longestDistanceWorkout: "),
                           selectWorkouts("WHERE \"distance\" > 0 ORDER BY \"distance\" DESC LIMIT 1"));
}

std::optional<WorkoutData> WorkoutRepository::fastestPaceWorkout()
{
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
    std::set<int, std::greater<>> years;
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return {};
        const QTimeZone zone = Calendar::current().timeZone;
        try {
            SQLite::Statement statement(*connection_->db,
                                        "SELECT DISTINCT \"startDate\" FROM \"workouts\" ORDER BY \"startDate\" DESC");
            while (statement.executeStep()) {
                const SQLite::Column column = statement.getColumn(0);
                try {
                    years.insert(requireDate(column).toTimeZone(zone).date().year());
                } catch (const Sqlite::ColumnError& e) {
                    logFailure(QStringLiteral("Failed to query availableYears: skipped a start date: ") + describe(e));
                }
            }
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to query availableYears: ") + describe(e));
            return {};
        }
    }
    return QList<int>(years.begin(), years.end());
}

QStringList WorkoutRepository::distinctWorkoutTypes()
{
    QStringList types;
    std::lock_guard lock(connection_->mutex);
    if (!connection_->db)
        return types;
    try {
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

QList<WorkoutData> WorkoutRepository::search(const WorkoutSearchQuery& query)
{
    std::vector<std::string> conditions;
    std::vector<Bound> values;
    const auto condition = [&](const char* sql, Bound value) {
        values.push_back(std::move(value));
        conditions.push_back(std::string(sql) + std::to_string(values.size()));
    };
    if (query.startDate)
        condition("\"startDate\" >= ?", secondsSince1970(*query.startDate));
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
            conditions.push_back("0");
        } else if (std::all_of(entries.begin(), entries.end(),
                               [](const QString& e) { return e.size() <= 1000 && isAscii(e); })) {
            std::string any;
            for (const QString& entry : entries) {
                values.push_back(utf8(escapeLikePattern(entry)));
                const std::string p = parameter(values.size());
                values.push_back(utf8(entry));
                const std::string q = parameter(values.size());
                if (!any.empty())
                    any += " OR ";
                any += "\"workoutType\" LIKE '%' || " + p + " || '%' ESCAPE '\\' OR " + q +
                       " LIKE '%' || replace(replace(replace(\"workoutType\", '\\', '\\\\'), '%', '\\%'), '_', "
                       "'\\_') || '%' ESCAPE '\\'";
            }
            conditions.push_back("(" + any + ")");
        }
    }

    const char* order = "\"startDate\" DESC";
    switch (query.sort) {
    case WorkoutSearchQuery::Sort::newest:
        break;
    case WorkoutSearchQuery::Sort::longestDuration:
        order = "\"duration\" DESC";
        break;
    case WorkoutSearchQuery::Sort::longestDistance:
        conditions.push_back("\"distance\" > 0");
        order = "\"distance\" DESC";
        break;
    case WorkoutSearchQuery::Sort::fastestPace:
        conditions.push_back("\"averagePace\" > 0");
        order = "\"averagePace\" ASC";
        break;
    case WorkoutSearchQuery::Sort::mostCalories:
        conditions.push_back("\"activeEngery\" > 0");
        order = "\"activeEngery\" DESC";
        break;
    }
    std::string where;
    for (const auto& part : conditions)
        where += (where.empty() ? "WHERE " : " AND ") + part;
    const std::string sql = selectWorkouts(where + (where.empty() ? "" : " ") + "ORDER BY " + order);

    const bool hourCheck = query.startHour || query.endHour;
    const int startHour = query.startHour.value_or(0);
    const int endHour = query.endHour.value_or(23);
    const bool dayCheck = !query.daysOfWeek.isEmpty();
    const QSet<int> days(query.daysOfWeek.begin(), query.daysOfWeek.end());
    const int limit = query.limit ? std::max(1, *query.limit) : -1;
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
                const QString type = requireKind(statement.getColumn(1));
                if (!query.matchesActivity(type))
                    continue;
                if (hourCheck || dayCheck) {
                    const QDateTime local = requireDate(statement.getColumn(2)).toTimeZone(zone);
                    if (hourCheck) {
                        const int hour = local.time().hour();
                        const bool inside = startHour <= endHour ? (hour >= startHour && hour <= endHour)
                                                                 : (hour >= startHour || hour <= endHour);
                        if (!inside)
                            continue;
                    }
                    if (dayCheck && !days.contains(local.date().dayOfWeek() % 7 + 1))
                        continue;
                }
                auto workout = workoutFromRow(statement);
                if (!workout)
                    continue;
                result.append(std::move(*workout));
                if (limit > 0 && result.size() >= limit)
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
