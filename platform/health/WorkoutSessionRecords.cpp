/*
 * Stores workout sessions, their state changes, messages and route points in SQLite tables beside
 * the health store's own, and derives pauses, active time and statistics from them. A session is
 * inserted first and then moved by SessionTables::apply, which asks `targetState` whether a
 * command fits and writes the new state and its change row in one transaction. Readers follow the
 * change rows by growing id, and `pauseEvents` turns the same rows into the events that
 * `activeSeconds` subtracts. Ended sessions and their rows stay until `purge` removes them.
 */
#include "platform/health/WorkoutSessionRecords.h"

#include "platform/health/HealthCoding.h"
#include "platform/health/HealthSql.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QJsonArray>

#include <stdexcept>

namespace vexlo::health::sessions {

using namespace sql;

namespace {

// Kept beside the store's own tables (change ids never come back after a purge: readers go by the last id they
// saw); a file written before sessions existed gets them at its first use here.
const char* const sessionSchema = R"sql(
CREATE TABLE IF NOT EXISTS workout_sessions (
    uuid BLOB PRIMARY KEY,
    mirrored INTEGER NOT NULL,
    activity_type INTEGER NOT NULL,
    location_type INTEGER NOT NULL,
    state INTEGER NOT NULL,
    workout_uuid BLOB NOT NULL,
    collection_start_ms INTEGER,
    collection_end_ms INTEGER,
    finished INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS workout_session_changes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_uuid BLOB NOT NULL,
    from_state INTEGER NOT NULL,
    to_state INTEGER NOT NULL,
    date_ms INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS workout_session_changes_session ON workout_session_changes (session_uuid, id);
CREATE TABLE IF NOT EXISTS workout_session_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_uuid BLOB NOT NULL,
    items TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS workout_route_builder_points (
    builder_uuid BLOB NOT NULL,
    seq INTEGER NOT NULL,
    time_ms INTEGER NOT NULL,
    latitude REAL NOT NULL,
    longitude REAL NOT NULL,
    altitude REAL NOT NULL,
    horizontal_accuracy REAL NOT NULL,
    vertical_accuracy REAL NOT NULL,
    course REAL NOT NULL,
    speed REAL NOT NULL,
    PRIMARY KEY (builder_uuid, seq)
) WITHOUT ROWID;
)sql";

struct Kind
{
    const char* name;
    WorkoutActivityType type;
};

// One table serves both directions of the name lookup and the list of names, so a new entry is
// picked up by all three. Names and types must stay unique, since each lookup returns the first
// match.
const Kind kinds[] = {
    {"walking", WorkoutActivityType::walking},
    {"running", WorkoutActivityType::running},
    {"cycling", WorkoutActivityType::cycling},
    {"hiking", WorkoutActivityType::hiking},
    {"soccer", WorkoutActivityType::soccer},
    {"swimming", WorkoutActivityType::swimming},
    {"rowing", WorkoutActivityType::rowing},
    {"elliptical", WorkoutActivityType::elliptical},
    {"yoga", WorkoutActivityType::yoga},
    {"strength", WorkoutActivityType::traditionalStrengthTraining},
    {"hiit", WorkoutActivityType::highIntensityIntervalTraining},
    {"other", WorkoutActivityType::other},
};

// Checks the stored number before the cast, so the switches on the state never meet a value from
// the file that has no enumerator. Zero or seven throws.
WorkoutSessionState stateFrom(qint64 value)
{
    if (value < 1 || value > 6)
        throw std::runtime_error("a session state out of range");
    return static_cast<WorkoutSessionState>(value);
}

// NULL in the column means the date was never set and comes back as an empty optional, not as a
// date at the epoch.
std::optional<QDateTime> optionalDate(const SQLite::Column& column)
{
    if (const auto value = Sqlite::optionalInteger(column))
        return dateFrom(*value);
    return std::nullopt;
}

// Reads by position, so the indexes must follow the order of `sessionColumns`; a column added in
// the middle there shifts every later index here.
SessionRecord recordFrom(SQLite::Statement& query)
{
    SessionRecord record;
    record.uuid = uuidFrom(query.getColumn(0));
    record.mirrored = integerFrom(query, 1) != 0;
    record.configuration.activityType = static_cast<WorkoutActivityType>(integerFrom(query, 2));
    record.configuration.locationType = static_cast<WorkoutSessionLocationType>(integerFrom(query, 3));
    record.state = stateFrom(integerFrom(query, 4));
    record.workoutUuid = uuidFrom(query.getColumn(5));
    record.collectionStart = optionalDate(query.getColumn(6));
    record.collectionEnd = optionalDate(query.getColumn(7));
    record.finished = integerFrom(query, 8) != 0;
    return record;
}

// Shared by the queries that feed `recordFrom`, which keeps their column order the same.
constexpr auto sessionColumns = "uuid, mirrored, activity_type, location_type, state, workout_uuid, "
                                "collection_start_ms, collection_end_ms, finished";

// Expects id, session, from, to and date in that order, as both change queries select them.
TransitionRecord transitionFrom(SQLite::Statement& query)
{
    TransitionRecord record;
    record.id = integerFrom(query, 0);
    record.session = uuidFrom(query.getColumn(1));
    record.from = stateFrom(integerFrom(query, 2));
    record.to = stateFrom(integerFrom(query, 3));
    record.date = dateFrom(integerFrom(query, 4));
    return record;
}

} // namespace

// Holds the whole state machine: an empty result means the command does not fit the state. A pause
// while already paused gives none, so no second change is logged. A stopped session can only be
// ended, and ending works from every state but ended itself, even before a start.
std::optional<WorkoutSessionState> targetState(Command command, WorkoutSessionState from)
{
    using S = WorkoutSessionState;
    switch (command) {
    case Command::prepare:
        return from == S::notStarted ? std::optional(S::prepared) : std::nullopt;
    case Command::start:
        return from == S::notStarted || from == S::prepared ? std::optional(S::running) : std::nullopt;
    case Command::pause:
        return from == S::running ? std::optional(S::paused) : std::nullopt;
    case Command::resume:
        return from == S::paused ? std::optional(S::running) : std::nullopt;
    case Command::stop:
        return from == S::running || from == S::paused ? std::optional(S::stopped) : std::nullopt;
    case Command::end:
        return from != S::ended ? std::optional(S::ended) : std::nullopt;
    }
    // Reached only by a command value outside the enumeration, which is treated as not applicable.
    return std::nullopt;
}

QString stateName(WorkoutSessionState state)
{
    switch (state) {
    case WorkoutSessionState::notStarted:
        return QStringLiteral("not started");
    case WorkoutSessionState::running:
        return QStringLiteral("running");
    case WorkoutSessionState::ended:
        return QStringLiteral("ended");
    case WorkoutSessionState::paused:
        return QStringLiteral("paused");
    case WorkoutSessionState::prepared:
        return QStringLiteral("prepared");
    case WorkoutSessionState::stopped:
        return QStringLiteral("stopped");
    }
    return QStringLiteral("unknown");
}

// The match is exact and case-sensitive: "running" is found, "Running" gives an empty result.
std::optional<WorkoutActivityType> activityTypeFromName(QStringView name)
{
    for (const auto& kind : kinds) {
        if (name == QLatin1String(kind.name))
            return kind.type;
    }
    return std::nullopt;
}

QString activityTypeName(WorkoutActivityType type)
{
    for (const auto& kind : kinds) {
        if (kind.type == type)
            return QLatin1String(kind.name);
    }
    // A type missing from the table still gets a printable text with its number, but that text
    // cannot be turned back by `activityTypeFromName`.
    return QStringLiteral("activity %1").arg(static_cast<int>(type));
}

QStringList activityTypeNames()
{
    QStringList names;
    for (const auto& kind : kinds)
        names << QLatin1String(kind.name);
    return names;
}

// Tables -----------------------------------------------------------------------------------------------------

SessionTables::SessionTables(HealthDatabase& db) : db_(db)
{
    // Runs on each construction, which is harmless on a file that has the tables because every
    // statement says IF NOT EXISTS. The methods below rely on it having run.
    db_.connection().exec(sessionSchema);
}

// Writes the record's state as it stands and logs no change, so readers of the change table learn
// of the session only at its first applied command. The uuid is the primary key: inserting the
// same one twice throws.
void SessionTables::insert(const SessionRecord& record)
{
    SQLite::Statement insert(db_.connection(),
                             "INSERT INTO workout_sessions (uuid, mirrored, activity_type, location_type, state, "
                             "workout_uuid, collection_start_ms, collection_end_ms, finished) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    bindUuid(insert, 1, record.uuid);
    insert.bind(2, record.mirrored ? 1 : 0);
    insert.bind(3, static_cast<int>(record.configuration.activityType));
    insert.bind(4, static_cast<int>(record.configuration.locationType));
    insert.bind(5, static_cast<int>(record.state));
    bindUuid(insert, 6, record.workoutUuid);
    // A parameter left unbound is NULL in SQLite, which is how a missing date is stored and how
    // `optionalDate` recognises it.
    if (record.collectionStart)
        insert.bind(7, static_cast<int64_t>(ms(*record.collectionStart)));
    if (record.collectionEnd)
        insert.bind(8, static_cast<int64_t>(ms(*record.collectionEnd)));
    insert.bind(9, record.finished ? 1 : 0);
    insert.exec();
}

std::optional<SessionRecord> SessionTables::find(const QUuid& uuid)
{
    SQLite::Statement query(db_.connection(),
                            std::string("SELECT ") + sessionColumns + " FROM workout_sessions WHERE uuid = ?1");
    bindUuid(query, 1, uuid);
    if (!query.executeStep())
        return std::nullopt;
    return recordFrom(query);
}

// The subquery's `uuid` refers to the outer session row, as the change table has no such column.
// With changes 3 and 9 for one session and 7 for another, the first leads because 9 is its highest
// id. A session without changes has a NULL maximum, which SQLite sorts last in descending order.
std::vector<SessionRecord> SessionTables::unended(bool mirrored)
{
    // The newest first: the session whose latest change is the most recent.
    SQLite::Statement query(db_.connection(),
                            std::string("SELECT ") + sessionColumns +
                                " FROM workout_sessions WHERE mirrored = ?1 AND state != ?2 ORDER BY "
                                "(SELECT max(id) FROM workout_session_changes WHERE session_uuid = uuid) DESC");
    query.bind(1, mirrored ? 1 : 0);
    query.bind(2, static_cast<int>(WorkoutSessionState::ended));
    std::vector<SessionRecord> found;
    while (query.executeStep())
        found.push_back(recordFrom(query));
    return found;
}

// Returns the logged change, or nothing when the command does not fit the current state. An
// unknown session is a different case and throws.
std::optional<TransitionRecord> SessionTables::apply(const QUuid& session, Command command, const QDateTime& date)
{
    SQLite::Database& db = db_.connection();
    // An immediate transaction takes the write lock before the state is read. With a deferred one,
    // another process could change the state between the read and the update, and the logged
    // `from` would no longer match.
    return Sqlite::transaction(db, Sqlite::Begin::immediate, [&]() -> std::optional<TransitionRecord> {
        SQLite::Statement read(db, "SELECT state FROM workout_sessions WHERE uuid = ?1");
        bindUuid(read, 1, session);
        if (!read.executeStep())
            throw std::runtime_error("the session is not in the health store");
        const WorkoutSessionState from = stateFrom(integerFrom(read, 0));
        // Ends the read before the same table is updated, so no open cursor lingers through the
        // rest of the transaction.
        read.reset();
        const auto to = targetState(command, from);
        // Leaves before any write: the stored state and the change table stay as they were.
        if (!to)
            return std::nullopt;
        SQLite::Statement update(db, "UPDATE workout_sessions SET state = ?2 WHERE uuid = ?1");
        bindUuid(update, 1, session);
        update.bind(2, static_cast<int>(*to));
        update.exec();
        // State and change row must be written together. A state without its row would go
        // unnoticed by readers of the changes, and would be missing from the pause calculation.
        SQLite::Statement log(db, "INSERT INTO workout_session_changes (session_uuid, from_state, to_state, date_ms) "
                                  "VALUES (?1, ?2, ?3, ?4)");
        bindUuid(log, 1, session);
        log.bind(2, static_cast<int>(from));
        log.bind(3, static_cast<int>(*to));
        log.bind(4, static_cast<int64_t>(ms(date)));
        log.exec();
        // The row id belongs to the latest insert on this connection, so it has to be read before
        // anything else is inserted. It is the id that `transitionsAfter` compares against.
        return TransitionRecord{db.getLastInsertRowid(), session, from, *to, date.toUTC()};
    });
}

// The bound is exclusive: a reader passes the last id it handled and gets only newer changes, of
// all sessions, oldest first. Passing 0 gives the whole table, as the ids start at 1.
std::vector<TransitionRecord> SessionTables::transitionsAfter(qint64 id)
{
    SQLite::Statement query(db_.connection(), "SELECT id, session_uuid, from_state, to_state, date_ms FROM "
                                              "workout_session_changes WHERE id > ?1 ORDER BY id");
    query.bind(1, static_cast<int64_t>(id));
    std::vector<TransitionRecord> found;
    while (query.executeStep())
        found.push_back(transitionFrom(query));
    return found;
}

// Id order is the order in which the changes were applied, which `pauseEvents` needs to pair each
// resume with the pause before it.
std::vector<TransitionRecord> SessionTables::transitionsOf(const QUuid& session)
{
    SQLite::Statement query(db_.connection(), "SELECT id, session_uuid, from_state, to_state, date_ms FROM "
                                              "workout_session_changes WHERE session_uuid = ?1 ORDER BY id");
    bindUuid(query, 1, session);
    std::vector<TransitionRecord> found;
    while (query.executeStep())
        found.push_back(transitionFrom(query));
    return found;
}

qint64 SessionTables::lastTransitionId()
{
    // The aggregate yields exactly one row even for an empty table, and coalesce turns its NULL
    // into 0. After a purge the result can be lower than an id seen earlier, yet AUTOINCREMENT
    // still gives new rows higher ids than any used before.
    SQLite::Statement query(db_.connection(), "SELECT coalesce(max(id), 0) FROM workout_session_changes");
    query.executeStep();
    return integerFrom(query, 0);
}

// Replaces an earlier start, if there is one; a uuid without a row changes nothing and raises no
// error.
void SessionTables::setCollectionStart(const QUuid& session, const QDateTime& date)
{
    SQLite::Statement update(db_.connection(), "UPDATE workout_sessions SET collection_start_ms = ?2 WHERE uuid = ?1");
    bindUuid(update, 1, session);
    update.bind(2, static_cast<int64_t>(ms(date)));
    update.exec();
}

// Fixes the end of the collected span independently of the session state, which only `apply`
// changes.
void SessionTables::setCollectionEnd(const QUuid& session, const QDateTime& date)
{
    SQLite::Statement update(db_.connection(), "UPDATE workout_sessions SET collection_end_ms = ?2 WHERE uuid = ?1");
    bindUuid(update, 1, session);
    update.bind(2, static_cast<int64_t>(ms(date)));
    update.exec();
}

// Sets a flag apart from the state: a finished session is not thereby ended, and `purge` looks at
// the state and the keep set, not at this flag.
void SessionTables::setFinished(const QUuid& session)
{
    SQLite::Statement update(db_.connection(), "UPDATE workout_sessions SET finished = 1 WHERE uuid = ?1");
    bindUuid(update, 1, session);
    update.exec();
}

// Clears only the link to the workout; the samples themselves remain in the store.
void SessionTables::unlinkSamples(const QUuid& workoutUuid)
{
    SQLite::Statement update(db_.connection(),
                             "UPDATE quantity_samples SET workout_uuid = NULL WHERE workout_uuid = ?1");
    bindUuid(update, 1, workoutUuid);
    update.exec();
}

bool SessionTables::writeSamples(const std::vector<QuantitySample>& samples, QString* error)
{
    HealthDatabase::WriteBatch batch;
    batch.quantities = samples;
    return db_.write(batch, error);
}

// Queries one type at a time, so the result is grouped by type and sorted by start date only
// within each group. Code that needs the latest sample must compare dates, as `statisticsOf` does,
// and not take the last element.
std::vector<QuantitySample> SessionTables::samplesOf(const QUuid& workoutUuid)
{
    std::vector<QuantitySample> found;
    const std::vector<SortDescriptor> byStart{{SortDescriptor::Key::startDate, true}};
    for (QuantityType type : allQuantityTypes()) {
        for (auto& sample : db_.samples(objectType(type), Predicate::fromWorkout(workoutUuid), queryNoLimit, byStart))
            found.push_back(std::get<QuantitySample>(std::move(sample)));
    }
    return found;
}

// Stores one delivery as one row, so its items are later read back together and in order. JSON
// strings cannot carry arbitrary bytes, hence the base64: an item of the bytes 1 and 2 is stored
// as ["AQI="]. An empty list still makes a row, holding an empty array.
void SessionTables::addMessage(const QUuid& session, const std::vector<QByteArray>& items)
{
    QJsonArray array;
    for (const auto& item : items)
        array.append(QString::fromLatin1(item.toBase64()));
    SQLite::Statement insert(db_.connection(),
                             "INSERT INTO workout_session_messages (session_uuid, items) VALUES (?1, ?2)");
    bindUuid(insert, 1, session);
    insert.bind(2, coding::compact(array).toStdString());
    insert.exec();
}

// Reading leaves the rows in place, so the same messages come back until `deleteMessage` is called
// with their ids.
std::vector<MessageRecord> SessionTables::messages()
{
    SQLite::Statement query(db_.connection(),
                            "SELECT id, session_uuid, items FROM workout_session_messages ORDER BY id");
    std::vector<MessageRecord> found;
    while (query.executeStep()) {
        MessageRecord record;
        record.id = integerFrom(query, 0);
        record.session = uuidFrom(query.getColumn(1));
        // Undoes the encoding of `addMessage` item by item, keeping the order of the array.
        for (const auto& item : coding::parseArray(textFrom(query.getColumn(2))))
            record.items.push_back(QByteArray::fromBase64(item.toString().toLatin1()));
        found.push_back(std::move(record));
    }
    return found;
}

void SessionTables::deleteMessage(qint64 id)
{
    SQLite::Statement remove(db_.connection(), "DELETE FROM workout_session_messages WHERE id = ?1");
    remove.bind(1, static_cast<int64_t>(id));
    remove.exec();
}

void SessionTables::appendRoutePoints(const QUuid& builder, const std::vector<Location>& locations)
{
    // Nothing to add, so the write lock is not taken.
    if (locations.empty())
        return;
    SQLite::Database& db = db_.connection();
    Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
        // Numbering continues after the builder's highest point: with 0 to 4 stored the next is 5,
        // and with none stored -1 + 1 gives 0. Reading this under the write lock keeps two writers
        // from picking the same number, which the primary key would reject.
        SQLite::Statement next(db, "SELECT coalesce(max(seq), -1) + 1 FROM workout_route_builder_points WHERE "
                                   "builder_uuid = ?1");
        bindUuid(next, 1, builder);
        next.executeStep();
        qint64 seq = integerFrom(next, 0);
        SQLite::Statement insert(db, "INSERT INTO workout_route_builder_points (builder_uuid, seq, time_ms, latitude, "
                                     "longitude, altitude, horizontal_accuracy, vertical_accuracy, course, speed) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        for (const auto& location : locations) {
            bindUuid(insert, 1, builder);
            insert.bind(2, static_cast<int64_t>(seq++));
            insert.bind(3, static_cast<int64_t>(ms(location.timestamp)));
            insert.bind(4, location.latitude);
            insert.bind(5, location.longitude);
            insert.bind(6, location.altitude);
            insert.bind(7, location.horizontalAccuracy);
            insert.bind(8, location.verticalAccuracy);
            insert.bind(9, location.course);
            insert.bind(10, location.speed);
            insert.exec();
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the second point would fail without this. Old bindings survive the reset, but each
            // round overwrites all ten.
            insert.reset();
        }
    });
}

std::vector<Location> SessionTables::routePoints(const QUuid& builder)
{
    // Points come back in the order they were appended, not by timestamp. The columns are listed
    // in the order `locationFrom` reads them.
    SQLite::Statement query(db_.connection(),
                            "SELECT time_ms, latitude, longitude, altitude, horizontal_accuracy, vertical_accuracy, "
                            "course, speed FROM workout_route_builder_points WHERE builder_uuid = ?1 ORDER BY seq");
    bindUuid(query, 1, builder);
    std::vector<Location> found;
    while (query.executeStep()) {
        found.push_back(locationFrom(query));
    }
    return found;
}

void SessionTables::deleteRoutePoints(const QUuid& builder)
{
    SQLite::Statement remove(db_.connection(), "DELETE FROM workout_route_builder_points WHERE builder_uuid = ?1");
    bindUuid(remove, 1, builder);
    remove.exec();
}

// Removes ended sessions outside `keep` with their changes and messages, and route points of
// builders outside `keepBuilders`. Sessions that have not ended stay even when `keep` lacks them,
// while route points go by their set alone, whatever the state of any session. Empty sets
// therefore clear every ended session and every route point.
void SessionTables::purge(const QSet<QUuid>& keep, const QSet<QUuid>& keepBuilders)
{
    SQLite::Database& db = db_.connection();
    Sqlite::transaction(db, Sqlite::Begin::immediate, [&] {
        std::vector<QUuid> ended;
        {
            // The uuids are gathered first and the query closed with its scope, so the deletions
            // below do not run under an open read of the same table.
            SQLite::Statement query(db, "SELECT uuid FROM workout_sessions WHERE state = ?1");
            query.bind(1, static_cast<int>(WorkoutSessionState::ended));
            while (query.executeStep()) {
                const QUuid uuid = uuidFrom(query.getColumn(0));
                if (!keep.contains(uuid))
                    ended.push_back(uuid);
            }
        }
        // Each statement is prepared once and run for every uuid. All three take the session's
        // uuid as their only parameter, which lets them share the loop.
        for (const char* sql : {"DELETE FROM workout_session_changes WHERE session_uuid = ?1",
                                "DELETE FROM workout_session_messages WHERE session_uuid = ?1",
                                "DELETE FROM workout_sessions WHERE uuid = ?1"}) {
            SQLite::Statement remove(db, sql);
            for (const auto& uuid : ended) {
                bindUuid(remove, 1, uuid);
                remove.exec();
                remove.reset();
            }
        }
        std::vector<QUuid> builders;
        {
            SQLite::Statement query(db, "SELECT DISTINCT builder_uuid FROM workout_route_builder_points");
            while (query.executeStep()) {
                const QUuid uuid = uuidFrom(query.getColumn(0));
                if (!keepBuilders.contains(uuid))
                    builders.push_back(uuid);
            }
        }
        // Starts no transaction of its own, so it runs as part of the one already open here.
        for (const auto& builder : builders)
            deleteRoutePoints(builder);
    });
}

// Derived values ---------------------------------------------------------------------------------------------

std::vector<WorkoutEvent> pauseEvents(const std::vector<TransitionRecord>& transitions)
{
    // Each event is a point in time, with the same start and end date. A session stopped while
    // paused yields a pause without a resume, which `activeSeconds` counts as paused up to the
    // end.
    std::vector<WorkoutEvent> events;
    for (const auto& change : transitions) {
        if (change.to == WorkoutSessionState::paused)
            events.push_back({WorkoutEventType::pause, change.date, change.date, {}});
        else if (change.from == WorkoutSessionState::paused && change.to == WorkoutSessionState::running)
            events.push_back({WorkoutEventType::resume, change.date, change.date, {}});
    }
    return events;
}

// Takes the paused time off the span. From 0 to 100 seconds with a pause at 20, a resume at 50 and
// another pause at 90, it removes 30 and 10 and returns 60. The events must be in time order.
double activeSeconds(const QDateTime& start, const QDateTime& end, const std::vector<WorkoutEvent>& events)
{
    // Besides giving 0 for an empty or reversed span, this keeps the bounds in order for
    // std::clamp, whose behaviour is undefined when the lower one is greater.
    if (!start.isValid() || !end.isValid() || end <= start)
        return 0;
    qint64 paused = 0;
    std::optional<QDateTime> pausedSince;
    // Limits pauses to the part inside the span: a pause 10 seconds before the start with a resume
    // 15 seconds after it removes 15, not 25.
    const auto clip = [&](const QDateTime& date) { return std::clamp(date, start, end); };
    for (const auto& event : events) {
        // A second pause while one is open is ignored and the earlier one keeps counting; a resume
        // with no open pause is ignored likewise.
        if (event.type == WorkoutEventType::pause && !pausedSince) {
            pausedSince = clip(event.startDate);
        } else if (event.type == WorkoutEventType::resume && pausedSince) {
            paused += pausedSince->msecsTo(clip(event.startDate));
            pausedSince.reset();
        }
    }
    // A pause still open lasts to the end, so the elapsed time of a paused session stands still as
    // the end moves on.
    if (pausedSince)
        paused += pausedSince->msecsTo(end);
    return double(start.msecsTo(end) - paused) / 1000.0;
}

// Picks the samples of one type in whatever order they come. `start` and `end` only label the
// result and filter nothing, so the caller chooses which samples to pass.
std::optional<Statistics> statisticsOf(QuantityType type, const std::vector<QuantitySample>& samples,
                                       const QDateTime& start, const QDateTime& end)
{
    const Unit unit = canonicalUnit(type);
    double sum = 0;
    double minimum = 0;
    double maximum = 0;
    int count = 0;
    const QuantitySample* latest = nullptr;
    for (const auto& sample : samples) {
        if (sample.type != type)
            continue;
        const double value = sample.quantity.doubleValue(unit);
        // The first sample seeds both extremes. Starting from the initial 0 would give readings of
        // 90 and 110 a minimum of 0.
        if (count == 0) {
            minimum = maximum = value;
        } else {
            minimum = std::min(minimum, value);
            maximum = std::max(maximum, value);
        }
        sum += value;
        ++count;
        // Goes by end date, because the input need not be in time order; on equal dates the later
        // element wins.
        if (!latest || sample.endDate >= latest->endDate)
            latest = &sample;
    }
    // No sample of the type gives no statistics rather than a sum of 0, and the count is known to
    // be non-zero for the division below.
    if (count == 0)
        return std::nullopt;
    Statistics statistics;
    statistics.type = type;
    statistics.startDate = start;
    statistics.endDate = end;
    // Either the sum or the four other values are filled in, never both, and callers can tell the
    // kinds apart by that. Readings of 80, 100 and 90 of a non-cumulative type give average 90,
    // minimum 80 and maximum 100.
    if (aggregationStyle(type) == AggregationStyle::cumulative) {
        statistics.sumQuantity = Quantity(unit, sum);
    } else {
        statistics.averageQuantity = Quantity(unit, sum / count);
        statistics.minimumQuantity = Quantity(unit, minimum);
        statistics.maximumQuantity = Quantity(unit, maximum);
        statistics.mostRecentQuantity = Quantity(unit, latest->quantity.doubleValue(unit));
    }
    return statistics;
}

} // namespace vexlo::health::sessions
