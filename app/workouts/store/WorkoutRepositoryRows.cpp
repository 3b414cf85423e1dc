// Row operations: one workout's row and its side rows (weather, location, feedback, effort), and the stored forms
// of the lists kept in them.
#include "app/workouts/store/WorkoutRepository.h"

#include "app/workouts/model/WorkoutCoding.h"
#include "app/workouts/store/WorkoutRowCoding.h"
#include "platform/core/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>

namespace vexlo {

using namespace workoutrows;

// Stored forms -----------------------------------------------------------------------------------------------

std::optional<QByteArray>
WorkoutRepository::encodeHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples)
{
    // An empty list is treated like a missing one, and `bindBytes` turns either into NULL. A
    // workout saved with an empty list therefore reads back with no list at all, not with an empty
    // one.
    if (!samples || samples->isEmpty())
        return std::nullopt;
    QByteArray out;
    // Capacity is only an estimate, 48 bytes per sample plus the two brackets: 100 samples reserve
    // 4802 bytes. Longer records make the array grow and leave the result unchanged.
    out.reserve(samples->size() * 48 + 2);
    // The array is put together by hand from the text `RecordCoding::encode` gives for each
    // sample, with no QJsonArray of the whole list in between. The separator is written before
    // each element but the first, since JSON allows no trailing comma.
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

// Reads back what `encodeHeartRateSamples` writes. It is all or nothing: one element that is no
// object or does not decode rejects the whole list, so a caller never gets a shortened list that
// looks complete. The text "[]" is valid and gives an empty list, which differs from no value.
std::optional<QList<HeartRateSample>> WorkoutRepository::decodeHeartRateSamples(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<HeartRateSample> samples;
    samples.reserve(array.size());
    for (const QJsonValue value : array) {
        if (!value.isObject())
            return std::nullopt;
        const auto decoded = RecordCoding::decodeHeartRateSample(value.toObject());
        if (!decoded)
            return std::nullopt;
        samples.append(*decoded.value);
    }
    return samples;
}

// No tips give no value, which `setFeedback` stores as NULL. Otherwise the result is a compact
// JSON array of strings, so tips may hold commas, quotes or line breaks without a separator of our
// own.
std::optional<QByteArray> WorkoutRepository::encodeTips(const QStringList& tips)
{
    if (tips.isEmpty())
        return std::nullopt;
    return QJsonDocument(QJsonArray::fromStringList(tips)).toJson(QJsonDocument::Compact);
}

// Strict like `decodeHeartRateSamples`: a single element that is no string makes the whole list
// unreadable. For example ["a", 1] gives no value, not a list with just "a".
std::optional<QStringList> WorkoutRepository::decodeTips(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList tips;
    for (const QJsonValue value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        tips.append(value.toString());
    }
    return tips;
}

// Makes the user's text match literally inside a LIKE pattern: "50%_a" becomes "50\%\_a". SQLite
// has no default escape character for LIKE, so a query using the result must say ESCAPE '\'.
// Surrounding wildcards have to be added after this call, or they would be escaped too.
QString WorkoutRepository::escapeLikePattern(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        // The backslash must be escaped along with the two wildcards, otherwise one typed in the
        // text would act as the escape for the character after it. Going through the source once
        // keeps the added backslashes from being escaped again.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

// Workout rows -----------------------------------------------------------------------------------------------

bool WorkoutRepository::upsert(const WorkoutData& workout)
{
    {
        // The inner block limits how long the lock is held: it covers the figures' bookkeeping and
        // the write, and ends before the signal is emitted.
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        // This has to come before the write and under the same lock, because a `FiguresChange`
        // keeps each id's row as it was before. Taken after `exec`, it would see the new row as
        // the old one.
        const FiguresChange change = beginFiguresChange({workout.id});
        try {
            SQLite::Statement statement(*connection_->db, upsertSql);
            bindWorkout(statement, workout);
            statement.exec();
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to upsert workout %1: %2").arg(idText(workout.id), describe(e)));
            return false;
        }
        // Reached only when the write went through; the failure path returns earlier, so neither
        // this nor the signal follows a failed statement.
        finishFiguresChange(change);
    }
    // Emitted after this call has given up the lock, so directly connected slots do not run inside
    // its hold and keep other threads waiting for the connection.
    Q_EMIT workoutsSaved({workout});
    return true;
}

bool WorkoutRepository::upsertBatch(const QList<WorkoutData>& workouts)
{
    // An empty batch counts as success without looking at the database, so it gives true even when
    // the connection is closed, and no signal is sent.
    if (workouts.isEmpty())
        return true;
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        QList<QUuid> ids;
        ids.reserve(workouts.size());
        for (const WorkoutData& workout : workouts)
            ids.append(workout.id);
        // One change covers the whole batch, so the rows from before are taken once, ahead of the
        // first write, and settled once at the end.
        const FiguresChange change = beginFiguresChange(ids);
        try {
            // The whole batch shares one transaction and one prepared statement; `upsertRow`
            // resets and rebinds it per workout. The statement lives inside the body, so it is
            // destroyed before the body returns. If an id occurs twice in the list, the later
            // entry wins, because the second insert hits the conflict and updates the row.
            Sqlite::transaction(*connection_->db, Sqlite::Begin::deferred, [&] {
                SQLite::Statement statement(*connection_->db, upsertSql);
                for (const WorkoutData& workout : workouts)
                    upsertRow(statement, workout);
            });
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to upsertBatch %1 workouts: %2").arg(workouts.size()).arg(describe(e)));
            return false;
        }
        finishFiguresChange(change);
    }
    Q_EMIT workoutsSaved(workouts);
    return true;
}

// No value can mean a closed database, an unknown id or a failed read; only the last of these is
// logged here. The lock is held until the row is decoded, since the column data belongs to the
// running statement.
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

// Removes the workout and its row in each of the four side tables, one statement per table with
// the same key. An id that has no rows is not an error: the deletes match nothing, the result is
// true and `workoutsDeleted` is still emitted.
bool WorkoutRepository::deleteWorkout(const QUuid& id)
{
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        // The key must be the text form the rows were written with, so it goes through `idText` as
        // every writer here does.
        const std::string key = utf8(idText(id));
        const FiguresChange change = beginFiguresChange({id});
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
        finishFiguresChange(change);
    }
    Q_EMIT workoutsDeleted({id});
    return true;
}

// Works without a `FiguresChange`: with no row left there is nothing to compare, so the remembered
// figures are dropped outright. That happens before the delete runs, so they are gone even if it
// fails, while `allWorkoutsDeleted` is emitted only on success.
bool WorkoutRepository::deleteAll()
{
    {
        std::lock_guard lock(connection_->mutex);
        if (!connection_->db)
            return false;
        // SQLite empties the table without telling its update hook.
        ++connection_->workoutRowWrites;
        rememberedFigures_.clear();
        try {
            connection_->db->exec("DELETE FROM \"workouts\"");
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Failed to deleteAll: ") + describe(e));
            return false;
        }
    }
    Q_EMIT allWorkoutsDeleted();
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
        // An empty tips list binds NULL, so on an update it clears the tips stored before.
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
            // Tips that are NULL or cannot be decoded leave just this field without a value; the
            // rest of the feedback is still returned. The three texts around it are read with
            // `requireText` instead.
            if (const auto bytes = optionalBytes(statement.getColumn(1)))
                feedback.tips = decodeTips(*bytes);
            feedback.tryNextTime = requireText(statement.getColumn(2));
            feedback.languageCode = requireText(statement.getColumn(3));
            return feedback;
        });
}

// Inserts or replaces the one effort row of a workout. A score without a value is written as NULL
// and so overwrites an earlier one; nothing is merged with the stored row.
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
        // The explicit `std::optional<qint64>` selects the integer overload of `bindOptional`
        // rather than the double or bool one, so the score is stored as an integer, the kind
        // `getEffort` reads back.
        bindOptional(statement, 2, effort.score ? std::optional<qint64>(*effort.score) : std::nullopt);
        bindOptional(statement, 3,
                     effort.estimatedScore ? std::optional<qint64>(*effort.estimatedScore) : std::nullopt);
        statement.bind(4, effort.isScoreOurs ? 1 : 0);
        bindOptional(statement, 5, effort.scoreSourceName);
        // The time of this write, taken from the clock and not from `effort`. `getEffort` does not
        // read it back.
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
            // Either score may be missing on its own: a row with only an estimate gives an effort
            // whose `score` has no value and whose `estimatedScore` is set.
            if (const auto score = optionalInteger(statement.getColumn(0)))
                effort.score = int(*score);
            if (const auto estimated = optionalInteger(statement.getColumn(1)))
                effort.estimatedScore = int(*estimated);
            effort.isScoreOurs = requireBool(statement.getColumn(2));
            effort.scoreSourceName = optionalText(statement.getColumn(3));
            return effort;
        });
}

// Changes the samples alone and leaves the other columns as they are. Unlike `upsert` it never
// creates a row, so true means the statement ran, not that a workout with this id exists. Passing
// no samples or an empty list sets the column to NULL. No signal is emitted here.
bool WorkoutRepository::updateHeartRateSamples(const std::optional<QList<HeartRateSample>>& samples, const QUuid& id)
{
    return forWorkout<bool>(*connection_, "updateHeartRateSamples", id, [&](SQLite::Database& db) -> bool {
        // A record's workout kept with the figures carries its samples.
        const FiguresChange change = beginFiguresChange({id});
        SQLite::Statement statement(db, "UPDATE \"workouts\" SET \"heartRateSamples\" = ?1 WHERE \"id\" = ?2");
        bindBytes(statement, 1, encodeHeartRateSamples(samples));
        statement.bind(2, utf8(idText(id)));
        statement.exec();
        // If the update throws, control leaves the lambda before this line and `forWorkout` logs
        // the failure and returns false.
        finishFiguresChange(change);
        return true;
    });
}

// Reads the one column, without decoding the rest of the workout. An unknown id, a NULL column and
// a list that cannot be decoded all give no value, so the caller cannot tell them apart.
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

// Writes the weather row under the lock inside `forWorkout`, then emits after that lock is
// released. A failed write returns first, so listeners hear only of weather that was stored.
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
    Q_EMIT workoutDetailsChanged(id);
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
            // Temperature and humidity are optional independently of each other, but the timestamp
            // is required: a row whose timestamp cannot be read as a date gives no weather at all.
            ManualWeatherData weather;
            weather.temperature = optionalReal(statement.getColumn(0));
            weather.humidity = optionalReal(statement.getColumn(1));
            weather.timestamp = requireDate(statement.getColumn(2));
            return weather;
        });
}

// One location per workout: saving again moves the stored point. As with `setManualWeather`, the
// signal follows only a successful write and comes after the lock is released.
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
    Q_EMIT workoutDetailsChanged(id);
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
            // Both coordinates are required, so a row holding only one of them never yields a
            // half-filled point. The braces also fix the order of reading, latitude before
            // longitude.
            return WorkoutCoordinate{requireReal(statement.getColumn(0)), requireReal(statement.getColumn(1))};
        });
}

} // namespace vexlo
