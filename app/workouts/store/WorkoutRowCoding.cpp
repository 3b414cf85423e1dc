/*
 * Turns workouts into bound SQL parameters and result rows back into records, for the repository's
 * row operations and queries. Writing runs through one upsert statement whose parameters are
 * numbered by hand; reading takes columns by position, so the column list, the statement and the
 * readers must change together. A bad id makes a row reader return no value, a misfit in a
 * required column throws, and an undecodable sample list costs only that list. The readers expect
 * a statement already stepped onto a row.
 */
#include "app/workouts/store/WorkoutRowCoding.h"

#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Log.h"

#include <array>
#include <cmath>

namespace vexlo::workoutrows {

namespace {

// Fractions survive to the millisecond: 12.345 becomes 12345 ms, and negative values give dates
// before 1970. Rounding matters because a product may land just below the whole number, and
// cutting it off would lose a millisecond on each trip through `secondsSince1970`. The column is
// passed in only to name it in the error.
QDateTime dateFromSeconds(double seconds, const SQLite::Column& column)
{
    // Beyond ±10^11 s (about 3,000 years) the value is no date of this system.
    if (!std::isfinite(seconds) || std::abs(seconds) > 1e11)
        throw Sqlite::ColumnError(std::string("column ") + column.getName() + " holds no date");
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

/// The UUID of a canonical text; none for anything else.
std::optional<QUuid> uuidFromText(QAnyStringView text)
{
    // `QUuid::fromString` also accepts the form in braces, which is 38 characters long; the length
    // test leaves only the plain 36-character form.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(text);
    // A failed parse yields the null UUID, the same value the all-zero text yields properly.
    // Comparing the text tells the two apart. Lower-case digits are accepted here, although
    // `idText` writes upper case.
    if (uuid.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

} // namespace

void logFailure(const QString& text)
{
    Log::line(logTag, text);
}

QString describe(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// SQLite compares text by case unless told otherwise, so an id bound in any other form would miss
// its row. Writes, lookups and deletes all have to use this function.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QByteArray> optionalBytes(const SQLite::Column& column)
{
    const int type = column.getType();
    // The bytes are copied into the QByteArray, which is needed because SQLite's buffer is valid
    // only until the statement moves on or is reset. A zero-length value still counts as present
    // here; it is the JSON decoder that then rejects it.
    if (type == SQLite::BLOB || type == SQLite::TEXT)
        return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
    return std::nullopt;
}

QDateTime requireDate(const SQLite::Column& column)
{
    return dateFromSeconds(requireReal(column), column);
}

std::optional<QUuid> requireId(const SQLite::Column& column)
{
    if (column.getType() != SQLite::TEXT)
        Sqlite::wrongKind(column, "a text");
    // The view reads SQLite's own buffer without building a QString for each row, and is used up
    // before the statement moves on. Reading the bytes as Latin-1 is enough, as a UUID text is
    // plain ASCII.
    return uuidFromText(QLatin1StringView(column.getText(), column.getBytes()));
}

QString requireKind(const SQLite::Column& column)
{
    if (column.getType() != SQLite::TEXT)
        Sqlite::wrongKind(column, "a text");
    const QLatin1StringView bytes(column.getText(), column.getBytes());
    // Built once, on the first call, from the table of workout types. QString shares its data
    // implicitly, so returning an entry adds a reference and allocates nothing, however many rows
    // have that kind.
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
    // A name missing from the table is not an error: it is returned as its own copy, so a row of
    // an unknown kind keeps its stored text.
    return QString::fromUtf8(column.getText(), column.getBytes());
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

void bindOptional(SQLite::Statement& statement, int index, const std::optional<bool>& value)
{
    // SQLite has no boolean type, so true and false are stored as the integers 1 and 0, with NULL
    // for unknown.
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

// The order is a contract with `workoutFromRow`, which reads these sixteen columns as 0 to 15.
// Inserting a name in the middle shifts all the indexes after it.
constexpr const char* workoutColumns =
    "\"id\", \"workoutType\", \"startDate\", \"endDate\", \"duration\", \"distance\", \"activeEngery\", "
    "\"totalEngery\", \"averageHeartRate\", \"maxHeartRate\", \"heartRateSamples\", \"averagePace\", "
    "\"elevationGain\", \"isIndoor\", \"temperature\", \"humidity\"";

std::string selectWorkouts(const std::string& rest)
{
    // `rest` is pasted in as SQL, so values belong in placeholders that are bound afterwards, as
    // `get` does with ?1.
    return std::string("SELECT ") + workoutColumns + " FROM \"workouts\"" + (rest.empty() ? "" : " " + rest);
}

// Parameters count from 1 and columns from 0, so each number is one above the index in
// `workoutColumns`: "heartRateSamples" is parameter 11 and column 10. "excluded" stands for the
// row that was to be inserted. Its NULLs overwrite too, so saving a workout without a temperature
// clears the stored one.
const char* const upsertSql =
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

// Binds all sixteen parameters of `upsertSql`, none of them conditionally, so the statement never
// runs with a gap. It does not reset the statement; for one that has already run, that is the task
// of `upsertRow`.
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
    // SQLite refuses new bindings on a statement that has been stepped and not reset. A reset
    // alone keeps the old values, hence the separate clearing.
    statement.reset();
    statement.clearBindings();
    bindWorkout(statement, workout);
    statement.exec();
}

std::optional<WorkoutData> workoutFromRow(SQLite::Statement& row)
{
    // The id is checked first, so a row to be left out is recognised before any other column can
    // throw.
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

// Expects a shorter select with its own order, not the one from `selectWorkouts`: here column 3 is
// the duration, there it is the end date. It leaves out the samples, so listing many workouts does
// not parse their JSON.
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

// Serves rows whose id was refused, so it takes the text as it is and does not throw for another
// type. The cut at 64 characters keeps a damaged value from flooding the log; a proper id needs
// 36.
QString rowIdForLog(SQLite::Statement& row)
{
    const SQLite::Column column = row.getColumn(0);
    if (column.getType() == SQLite::TEXT)
        return QString::fromUtf8(column.getText(), column.getBytes()).left(64);
    return QStringLiteral("(no id)");
}

} // namespace vexlo::workoutrows
