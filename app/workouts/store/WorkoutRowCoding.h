#pragma once
// What the workout repository's parts share (the database in WorkoutRepository.cpp, the row operations in
// WorkoutRepositoryRows.cpp, the queries in WorkoutRepositoryQueries.cpp): the one connection, how a workout row is
// written and strictly read back, and the failure line. Private to app/workouts/store.

#include "app/workouts/store/WorkoutRepository.h"

#include "platform/core/Sqlite.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <mutex>
#include <string>

namespace vexlo {

struct WorkoutRepository::Connection
{
    std::unique_ptr<SQLite::Database> db;
    /// One statement at a time; a transaction holds it for its whole body.
    std::recursive_mutex mutex;
    /// Rows of "workouts" this connection inserted, changed or deleted (counted by SQLite's update hook, so that no
    /// write can leave kept figures behind unseen; a deletion of every row is counted by hand).
    qint64 workoutRowWrites = 0;
};

/// A workout row as the kept figures read it: the stored start (the figures' ranges compare it, not its
/// millisecond) and the decoded record.
struct StoredFigureRow
{
    double start = 0;
    WorkoutData workout;
};

struct WorkoutRepository::FiguresChange
{
    /// False: the kept figures are dropped after the write.
    bool tracked = false;
    std::pair<qint64, qint64> before;
    QList<QUuid> ids;
    /// Each id's row before the write; none where there was none.
    QList<std::optional<StoredFigureRow>> rows;
};

namespace workoutrows {

inline constexpr auto logTag = u"WorkoutRepository";

/// One "[WorkoutRepository] ..." line.
void logFailure(const QString& text);
QString describe(const std::exception& e);
/// The stored form of an id: upper-case, without braces.
QString idText(const QUuid& id);
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}
inline double secondsSince1970(const QDateTime& date)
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
std::optional<QByteArray> optionalBytes(const SQLite::Column& column);
/// Seconds since 1970; a value that is no date of this system throws `Sqlite::ColumnError`.
QDateTime requireDate(const SQLite::Column& column);
/// The id column of a row, parsed straight from its bytes; none for a text that is no UUID, and a value that is
/// no text throws `Sqlite::ColumnError`.
std::optional<QUuid> requireId(const SQLite::Column& column);
/// The kind column: the stored names repeat, so the shared text of a known name is handed out instead of a copy.
QString requireKind(const SQLite::Column& column);

// Binding: none binds NULL.
void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<bool>& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<qint64>& value);
void bindOptional(SQLite::Statement& statement, int index, const std::optional<QString>& value);
void bindBytes(SQLite::Statement& statement, int index, const std::optional<QByteArray>& bytes);

// The workout row.

/// "SELECT <the columns of a workout row> FROM "workouts" <rest>".
std::string selectWorkouts(const std::string& rest);
/// Inserts a workout row or replaces every column of the stored one, bound by `bindWorkout`.
extern const char* const upsertSql;
void bindWorkout(SQLite::Statement& statement, const WorkoutData& workout);
/// Runs a prepared `upsertSql` again for `workout`.
void upsertRow(SQLite::Statement& statement, const WorkoutData& workout);
/// The record of a row selected with `selectWorkouts`; none when its id is no UUID. Throws `Sqlite::ColumnError`
/// when a value does not fit its column.
std::optional<WorkoutData> workoutFromRow(SQLite::Statement& row);
std::optional<WorkoutSummaryRow> summaryFromRow(SQLite::Statement& row);
/// The id text of a row, for the line that says which row was left out.
QString rowIdForLog(SQLite::Statement& row);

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

} // namespace workoutrows
} // namespace vexlo
