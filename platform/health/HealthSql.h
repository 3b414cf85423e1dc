#pragma once
// What the health database's parts share (the file and its sources in HealthDatabase.cpp, the writes, the
// authorization answers, the settings and state, the sample reads and the statistics, each in a
// HealthDatabase<Part>.cpp): the stored forms of UUIDs and dates, strict column readers, the WHERE conditions of a
// predicate, and the caches of the source rows. Private to platform/health.

#include "platform/core/Sqlite.h"
#include "platform/health/HealthDatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <stdexcept>
#include <string>

namespace vexlo::health {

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

namespace sql {

// Dates are UTC milliseconds; UUIDs are their 16 bytes.

inline std::string blob(const QUuid& uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

/// Binds a UUID as its 16 bytes (a BLOB: a std::string would bind as TEXT and never match).
inline void bindUuid(SQLite::Statement& statement, int index, const QUuid& uuid)
{
    const QByteArray bytes = uuid.toRfc4122();
    statement.bind(index, bytes.constData(), static_cast<int>(bytes.size()));
}

/// The UUID of a 16-byte blob column; anything else is a `Sqlite::ColumnError`.
inline QUuid uuidFrom(const SQLite::Column& column)
{
    if (column.getType() != SQLite::BLOB || column.getBytes() != 16)
        Sqlite::wrongKind(column, "a 16-byte UUID blob");
    return QUuid::fromRfc4122(QByteArrayView(static_cast<const char*>(column.getBlob()), column.getBytes()));
}

inline std::optional<QUuid> optionalUuidFrom(const SQLite::Column& column)
{
    if (column.isNull())
        return std::nullopt;
    return uuidFrom(column);
}

inline qint64 ms(const QDateTime& date)
{
    return date.toMSecsSinceEpoch();
}

inline QDateTime dateFrom(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

/// The JSON text of a column that may be NULL (empty then).
inline QByteArray textFrom(const SQLite::Column& column)
{
    return Sqlite::optionalBytes(column).value_or(QByteArray());
}

inline qint64 integerFrom(SQLite::Statement& statement, int column)
{
    return Sqlite::requireInteger(statement.getColumn(column));
}

inline double realFrom(SQLite::Statement& statement, int column)
{
    return Sqlite::requireReal(statement.getColumn(column));
}

/// A route point from the eight columns time_ms, latitude, longitude, altitude, horizontal_accuracy,
/// vertical_accuracy, course and speed, in that order from column 0.
inline Location locationFrom(SQLite::Statement& statement)
{
    Location location;
    location.timestamp = dateFrom(integerFrom(statement, 0));
    location.latitude = realFrom(statement, 1);
    location.longitude = realFrom(statement, 2);
    location.altitude = realFrom(statement, 3);
    location.horizontalAccuracy = realFrom(statement, 4);
    location.verticalAccuracy = realFrom(statement, 5);
    location.course = realFrom(statement, 6);
    location.speed = realFrom(statement, 7);
    return location;
}

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

/// The one integer that `sql` selects.
qint64 integerOf(SQLite::Database& db, const char* sql);

/// A failed validation inside a write: rolls the transaction back and becomes the write's error text.
struct WriteError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Binds an integer, a real, a blob (QByteArray) or a text; anything else binds NULL.
void bindValue(SQLite::Statement& statement, int index, const QVariant& value);
QVariant uuidVariant(const QUuid& uuid);

/// The table that holds the samples of a type.
const char* tableOf(ObjectType type);

/// The condition on the type column that a quantity type's rows need (none for workouts and routes).
QStringList baseConditions(ObjectType type, std::vector<QVariant>& binds);

/// WHERE conditions (joined with AND, without the keyword) for the predicate over one sample table.
/// `longest` is the longest sample duration of the type, which bounds the start so the index range stays narrow.
void appendPredicate(const Predicate& predicate, qint64 longest, bool hasWorkoutColumn, QStringList& where,
                     std::vector<QVariant>& binds);

} // namespace sql
} // namespace vexlo::health
