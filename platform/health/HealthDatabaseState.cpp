// Settings and state: the key-value settings (the preferred zones among them), counts and change versions.
#include "platform/health/HealthDatabase.h"

#include "platform/health/HealthCoding.h"
#include "platform/health/HealthSql.h"

#include <SQLiteCpp/SQLiteCpp.h>

namespace vexlo::health {

using namespace sql;

std::optional<QString> HealthDatabase::setting(const QString& key)
{
    SQLite::Statement query(*db_, "SELECT value FROM settings WHERE key = ?1");
    query.bind(1, utf8(key));
    if (!query.executeStep())
        return std::nullopt;
    return Sqlite::requireText(query.getColumn(0));
}

// Passing nullopt removes the key, after which setting returns nullopt for it.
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
// The type's enum number is part of the key, so type 3 is stored under "preferredZones.3".
// Renumbering QuantityType would detach saved configurations from their types.
QString zoneSettingKey(QuantityType type)
{
    return QStringLiteral("preferredZones.%1").arg(static_cast<int>(type));
}
} // namespace

void HealthDatabase::setPreferredZoneConfiguration(const std::optional<WorkoutZoneConfiguration>& configuration)
{
    // The key comes from the configuration's own type, so without one there is no key to write and
    // stored configurations stay as they are.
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
    // Types that are not samples have no rows to count and give 0 without a query.
    if (!isSampleType(type))
        return 0;
    if (type == ObjectType::workout)
        return integerOf(*db_, "SELECT COUNT(*) FROM workouts");
    if (type == ObjectType::workoutRoute)
        return integerOf(*db_, "SELECT COUNT(*) FROM workout_routes");
    SQLite::Statement query(*db_, "SELECT COUNT(*) FROM quantity_samples WHERE type = ?1");
    query.bind(1, static_cast<int>(type));
    // COUNT without GROUP BY yields exactly one row even when nothing matches, so the result of
    // the step need not be checked.
    query.executeStep();
    return integerFrom(query, 0);
}

bool HealthDatabase::isEmpty()
{
    // EXISTS stops at the first row it finds, so this stays cheap on large tables where counting
    // would not. Only the three sample tables matter: settings or authorization rows do not make
    // the database non-empty.
    return integerOf(*db_, "SELECT NOT EXISTS (SELECT 1 FROM quantity_samples) AND NOT EXISTS (SELECT 1 FROM "
                           "workouts) AND NOT EXISTS (SELECT 1 FROM workout_routes)") != 0;
}

// A type without a row in type_state is missing from the map instead of appearing with version 0.
std::map<ObjectType, qint64> HealthDatabase::typeVersions()
{
    std::map<ObjectType, qint64> versions;
    SQLite::Statement query(*db_, "SELECT type, version FROM type_state");
    while (query.executeStep())
        versions[static_cast<ObjectType>(integerFrom(query, 0))] = integerFrom(query, 1);
    return versions;
}

// SQLite changes this number when another connection commits, not for writes made through this
// one. Values are comparable only with earlier ones read on the same connection.
qint64 HealthDatabase::dataVersion()
{
    return integerOf(*db_, "PRAGMA data_version");
}

} // namespace vexlo::health
