#include "server/tool/SeedDemo.h"

#include <QByteArray>
#include <QDateTime>
#include <QTextStream>
#include <QtEndian>

#include "platform/core/CommandLine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <libpq-fe.h>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace vexlo::server {

namespace {

struct ResultDeleter
{
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

/// A well-mixed 64-bit value of the inputs (splitmix64's finaliser over a simple combination): every figure of a
/// member comes from one of these, so nothing depends on the order or the number of calls.
std::uint64_t mix(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t z = a * 0x9E3779B97F4A7C15ULL + b + 0x632BE59BD9B4E019ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr std::array<const char*, 40> kFirstNames{
    "Ava",  "Ben",   "Chloe", "Daniel", "Elena",  "Felix", "Grace", "Hugo",  "Isla",  "Jonas",
    "Kira", "Liam",  "Maya",  "Noah",   "Olivia", "Pablo", "Quinn", "Rosa",  "Sami",  "Tara",
    "Umar", "Vera",  "Wen",   "Ximena", "Yusuf",  "Zoe",   "Aiko",  "Bruno", "Carla", "Dev",
    "Emil", "Farah", "Gabe",  "Hana",   "Ines",   "Jamal", "Kofi",  "Lena",  "Mateo", "Nora"};
constexpr std::string_view kInitials = "ABCDEFGHIJKLMNOPRSTVWZ";
constexpr std::array<const char*, 20> kCountries{"US", "GB", "DE", "FR", "ES", "IT", "NL", "SE", "NO", "DK",
                                                 "JP", "KR", "IN", "BR", "MX", "CA", "AU", "NZ", "ZA", "PL"};

// Fixed namespace of the demo members' name-based ids.
const QUuid kDemoNamespace(QStringLiteral("{6f1d8a52-3c4b-4e0a-9d7e-2b5c8f1a4e36}"));

QString errorOf(pg_conn* connection, const PGresult* result)
{
    const char* message = result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    return QString::fromUtf8(message).trimmed();
}

bool succeeded(const PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

Result run(pg_conn* connection, const QByteArray& sql, const QList<QByteArray>& values = {})
{
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const QByteArray& value : values)
        pointers.push_back(value.constData());
    return Result(
        PQexecParams(connection, sql.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0));
}

template <typename T> void appendBigEndian(QByteArray& out, T value)
{
    const T wire = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&wire), sizeof wire);
}

/// A binary COPY field: its length, then its bytes in network order.
template <typename T> void appendField(QByteArray& out, T value)
{
    appendBigEndian(out, std::int32_t(sizeof value));
    appendBigEndian(out, value);
}

void appendField(QByteArray& out, double value)
{
    appendField(out, std::bit_cast<std::uint64_t>(value));
}

/// Streams COPY rows that `fill` appends to its buffer, a chunk at a time. The text rows are our own numbers, ids
/// and names from the fixed lists above, none of which holds a tab, a newline or a backslash; binary rows (`binary`
/// true) get the format's header and trailer here.
template <typename Fill>
QString copyRows(pg_conn* connection, const char* sql, qint64 rowCount, Fill fill, bool binary = false)
{
    Result started(PQexec(connection, sql));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        return errorOf(connection, started.get());
    QByteArray buffer;
    constexpr qsizetype kChunk = 1 << 20;
    buffer.reserve(kChunk + 256);
    if (binary)
        buffer.append("PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0", 19); // signature, no flags, no extension
    const auto send = [&] { return PQputCopyData(connection, buffer.constData(), int(buffer.size())) == 1; };
    for (qint64 row = 0; row < rowCount; ++row) {
        fill(row, buffer);
        if (buffer.size() >= kChunk) {
            if (!send())
                return errorOf(connection, nullptr);
            buffer.clear();
        }
    }
    if (binary)
        appendBigEndian(buffer, std::int16_t(-1));
    if (!buffer.isEmpty() && !send())
        return errorOf(connection, nullptr);
    if (PQputCopyEnd(connection, nullptr) != 1)
        return errorOf(connection, nullptr);
    Result finished(PQgetResult(connection));
    QString error = succeeded(finished.get()) ? QString() : errorOf(connection, finished.get());
    // Drain what remains so the connection is ready for the next statement.
    while (PGresult* rest = PQgetResult(connection))
        PQclear(rest);
    return error;
}

/// Growing the day table's keys and indexes a row at a time costs more than the COPY itself. When `adding` rows
/// outnumber the ones already there, they are dropped here and `rebuilds` gets the statements that build them
/// again, each in one sorted pass, once the rows are in. The caller adds only rows whose key is new.
QString dropDayIndexesBefore(pg_conn* connection, qint64 adding, QList<QByteArray>& rebuilds)
{
    Result held(run(connection, "SELECT count(*) FROM (SELECT FROM public.user_daily_stats LIMIT $1) t",
                    {QByteArray::number(adding)}));
    if (!succeeded(held.get()))
        return errorOf(connection, held.get());
    if (QByteArray(PQgetvalue(held.get(), 0, 0)).toLongLong() >= adding)
        return {};
    // A key or unique constraint goes and comes back as a constraint, any other index as an index.
    Result indexes(PQexec(connection,
                          "SELECT CASE WHEN k.oid IS NULL THEN format('DROP INDEX %s', x.indexrelid::regclass) "
                          "ELSE format('ALTER TABLE public.user_daily_stats DROP CONSTRAINT %I', k.conname) END, "
                          "CASE WHEN k.oid IS NULL THEN pg_get_indexdef(x.indexrelid) "
                          "ELSE format('ALTER TABLE public.user_daily_stats ADD CONSTRAINT %I %s', k.conname, "
                          "pg_get_constraintdef(k.oid)) END "
                          "FROM pg_catalog.pg_index x LEFT JOIN pg_catalog.pg_constraint k "
                          "ON k.conindid = x.indexrelid AND k.conrelid = x.indrelid AND k.contype IN ('p', 'u') "
                          "WHERE x.indrelid = 'public.user_daily_stats'::regclass ORDER BY x.indisprimary DESC"));
    if (!succeeded(indexes.get()))
        return errorOf(connection, indexes.get());
    for (int row = 0; row < PQntuples(indexes.get()); ++row) {
        Result dropped(PQexec(connection, PQgetvalue(indexes.get(), row, 0)));
        if (!succeeded(dropped.get()))
            return errorOf(connection, dropped.get());
        rebuilds.append(QByteArray(PQgetvalue(indexes.get(), row, 1)));
    }
    return {};
}

} // namespace

DemoMember demoMember(int index)
{
    const auto n = static_cast<std::uint64_t>(index);
    DemoMember member;
    member.id = QUuid::createUuidV5(kDemoNamespace, QStringLiteral("demo-member-%1").arg(index));
    const char* first = kFirstNames[mix(n, 1) % kFirstNames.size()];
    const char initial = kInitials[mix(n, 2) % kInitials.size()];
    member.displayName = QStringLiteral("%1 %2.").arg(QLatin1String(first)).arg(QLatin1Char(initial));
    member.countryCode = QLatin1String(kCountries[mix(n, 3) % kCountries.size()]);
    return member;
}

DemoDay demoDay(int index, QDate date)
{
    const auto n = static_cast<std::uint64_t>(index);
    const auto day = static_cast<std::uint64_t>(date.toJulianDay());
    // Each member has a habit (a usual day of 2,500 to 14,500 steps and a stride); each day varies it by -50 %
    // to +50 %, a little more at weekends.
    const double usual = 2500.0 + double(mix(n, 10) % 12001);
    const double stride = 0.62 + double(mix(n, 11) % 21) / 100.0;
    const std::uint64_t daily = mix(mix(n, 12), day);
    double factor = 0.5 + double(daily % 1001) / 1000.0;
    if (date.dayOfWeek() >= 6)
        factor *= 1.15;
    DemoDay result;
    result.date = date;
    result.steps = std::int64_t(usual * factor);
    result.distance = double(qRound64(double(result.steps) * stride)) / 1000.0;
    result.calories = double(qRound64(double(result.steps) * 0.4)) / 10.0;
    result.flightsClimbed = std::int64_t((daily >> 20) % 16);
    return result;
}

SeedOutcome seedDemoMembers(pg_conn* connection, int count, QDate today)
{
    SeedOutcome outcome;
    if (count < 0 || count > kMaxDemoMembers) {
        outcome.error = QStringLiteral("the number of members must be between 0 and %1").arg(kMaxDemoMembers);
        return outcome;
    }
    if (!today.isValid()) {
        outcome.error = QStringLiteral("no valid day to end the histories on");
        return outcome;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        outcome.error = errorOf(connection, nullptr);
        return outcome;
    }
    const auto fail = [&](const QString& error) {
        PQclear(PQexec(connection, "ROLLBACK"));
        outcome = SeedOutcome{};
        outcome.error = error;
        return outcome;
    };
    // Bulk rows skip the triggers (each account's profile, the key checks, the running totals, a row at a time):
    // this run makes the profiles itself, its rows refer to accounts it made, and the totals follow at the end.
    // Room in memory for a million members' rows, so that the sorts and the temporary tables stay off the disk.
    // (A session that used temporary tables before keeps its size for them.)
    Result step(PQexec(connection, "BEGIN; SET LOCAL session_replication_role = replica; "
                                   "SET LOCAL work_mem = '256MB'; SET LOCAL maintenance_work_mem = '1GB'; "
                                   "SET LOCAL max_parallel_maintenance_workers = 4; DO $$ BEGIN "
                                   "PERFORM set_config('temp_buffers', '512MB', true); "
                                   "EXCEPTION WHEN invalid_parameter_value OR cant_change_runtime_param THEN NULL; "
                                   "END $$"));
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));
    step.reset(PQexec(connection,
                      "CREATE TEMP TABLE seed_members (id uuid, display_name text, country_code text) "
                      "ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_added (id uuid PRIMARY KEY) ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_touched (user_id uuid, from_day date) ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_days (user_id uuid, date date, steps bigint, distance double precision, "
                      "calories double precision, flights_climbed bigint) ON COMMIT DROP"));
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));

    QString error = copyRows(connection, "COPY seed_members FROM STDIN", count, [](qint64 row, QByteArray& out) {
        const DemoMember member = demoMember(int(row));
        out += member.id.toByteArray(QUuid::WithoutBraces);
        out += '\t';
        out += member.displayName.toUtf8();
        out += '\t';
        out += member.countryCode.toLatin1();
        out += '\n';
    });
    if (!error.isEmpty())
        return fail(error);

    // Only accounts this run made get a profile and a place on the world board; an existing one keeps what it has.
    // When none of them is there yet (the usual first seed), every row is new: no conflict to look for a row at a
    // time, and the members' table is the list of added ones. The profiles and board places of an account refer
    // to it, so a new account has neither.
    step = run(connection, "SELECT EXISTS (SELECT FROM auth.users u JOIN seed_members s ON s.id = u.id)");
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));
    const bool allNew = QByteArray(PQgetvalue(step.get(), 0, 0)) == "f";
    const QByteArray added = allNew ? "seed_members" : "seed_added";
    step = run(connection, allNew ? "INSERT INTO auth.users (id) SELECT id FROM seed_members ORDER BY id"
                                  : "WITH made AS (INSERT INTO auth.users (id) SELECT id FROM seed_members ORDER BY id "
                                    "ON CONFLICT (id) DO NOTHING RETURNING id) "
                                    "INSERT INTO seed_added SELECT id FROM made");
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));
    outcome.membersAdded = QByteArray(PQcmdTuples(step.get())).toInt();
    const QByteArray conflict = allNew ? "" : " ON CONFLICT DO NOTHING";
    // When every account is new, the members' table is the list of added ones: no join of it with itself.
    step =
        run(connection, "INSERT INTO public.profiles (id, display_name, country_code) "
                        "SELECT s.id, s.display_name, s.country_code FROM seed_members s " +
                            (allNew ? QByteArray() : "JOIN seed_added a ON a.id = s.id ") + "ORDER BY s.id" + conflict);
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));
    const QByteArray todayText = today.toString(Qt::ISODate).toLatin1();
    step = run(connection,
               "INSERT INTO public.trodboard_members (user_id, joined_at) "
               "SELECT id, $1::date - $2::integer + 1 FROM " +
                   added + " ORDER BY id" + conflict,
               {todayText, QByteArray::number(kDemoHistoryDays)});
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));

    // Members in the order of their ids, so that the days arrive in the order of the table's key.
    std::vector<std::pair<QUuid, int>> members;
    members.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        members.emplace_back(demoMember(i).id, i);
    std::sort(members.begin(), members.end());
    const QDate first = today.addDays(-(kDemoHistoryDays - 1));
    // Binary rows: the server parses no text, and a distance arrives as the very double computed here.
    constexpr std::int32_t kPostgresEpochJulianDay = 2451545; // 2000-01-01
    const auto dayRow = [&members, first, id = QByteArray()](qint64 row, QByteArray& out) mutable {
        const auto& [uuid, member] = members[size_t(row / kDemoHistoryDays)];
        if (row % kDemoHistoryDays == 0)
            id = uuid.toRfc4122();
        const DemoDay day = demoDay(member, first.addDays(row % kDemoHistoryDays));
        appendBigEndian(out, std::int16_t(6));
        appendBigEndian(out, std::int32_t(id.size()));
        out += id;
        appendField(out, std::int32_t(day.date.toJulianDay() - kPostgresEpochJulianDay));
        appendField(out, day.steps);
        appendField(out, day.distance);
        appendField(out, day.calories);
        appendField(out, day.flightsClimbed);
    };
    const qint64 dayCount = qint64(count) * kDemoHistoryDays;
    if (outcome.membersAdded == count) {
        // Every account is new, so none of these days can be there yet: straight into the table.
        QList<QByteArray> rebuilds;
        error = dropDayIndexesBefore(connection, dayCount, rebuilds);
        if (!error.isEmpty())
            return fail(error);
        // A trigger that asks for the inserted rows as a table has them collected (written to disk beyond the
        // session's memory) even when, as here, it does not fire: it is off for the COPY and on again after.
        Result collecting(PQexec(connection, "SELECT format('ALTER TABLE public.user_daily_stats DISABLE TRIGGER %I', "
                                             "tgname), format('ALTER TABLE public.user_daily_stats ENABLE TRIGGER %I', "
                                             "tgname) FROM pg_catalog.pg_trigger WHERE tgrelid = "
                                             "'public.user_daily_stats'::regclass AND NOT tgisinternal "
                                             "AND tgenabled = 'O' AND tgnewtable IS NOT NULL"));
        if (!succeeded(collecting.get()))
            return fail(errorOf(connection, collecting.get()));
        for (int row = 0; row < PQntuples(collecting.get()); ++row) {
            step.reset(PQexec(connection, PQgetvalue(collecting.get(), row, 0)));
            if (!succeeded(step.get()))
                return fail(errorOf(connection, step.get()));
            rebuilds.append(QByteArray(PQgetvalue(collecting.get(), row, 1)));
        }
        error = copyRows(connection,
                         "COPY public.user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                         "FROM STDIN (FORMAT binary)",
                         dayCount, dayRow, true);
        if (!error.isEmpty())
            return fail(error);
        for (const QByteArray& statement : std::as_const(rebuilds)) {
            step.reset(PQexec(connection, statement.constData()));
            if (!succeeded(step.get()))
                return fail(errorOf(connection, step.get()));
        }
        outcome.daysAdded = dayCount;
    } else {
        // Earlier members may have some of these days, changed since: only the missing ones are added.
        error = copyRows(connection, "COPY seed_days FROM STDIN (FORMAT binary)", dayCount, dayRow, true);
        if (!error.isEmpty())
            return fail(error);
        step = run(connection, "WITH added AS (INSERT INTO public.user_daily_stats (user_id, date, steps, distance, "
                               "calories, flights_climbed) SELECT user_id, date, steps, distance, calories, "
                               "flights_climbed FROM seed_days ON CONFLICT (user_id, date) DO NOTHING "
                               "RETURNING user_id, date), "
                               "touched AS (INSERT INTO seed_touched SELECT user_id, min(date) FROM added "
                               "WHERE user_id NOT IN (SELECT id FROM seed_added) GROUP BY user_id) "
                               "SELECT count(*) FROM added");
        if (!succeeded(step.get()))
            return fail(errorOf(connection, step.get()));
        outcome.daysAdded = QByteArray(PQgetvalue(step.get(), 0, 0)).toLongLong();
    }

    // The triggers that keep the world board's totals were off for the bulk rows: bring the totals of every
    // member this run added to or changed up to date in one pass.
    step = run(connection, "SELECT CASE WHEN count(*) > 50000 THEN private.world_bulk_refresh(array_agg(user_id), "
                           "array_agg(from_day)) ELSE private.world_refresh(array_agg(user_id), array_agg(from_day)) "
                           "END FROM ("
                           "SELECT id AS user_id, '-infinity'::date AS from_day FROM " +
                               added +
                               " UNION ALL SELECT user_id, from_day FROM seed_touched) changed HAVING count(*) > 0");
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));

    step.reset(PQexec(connection, "COMMIT"));
    if (!succeeded(step.get()))
        return fail(errorOf(connection, step.get()));
    outcome.ok = true;
    return outcome;
}

int runSeedDemoCommand(const QStringList& arguments)
{
    const QString program = QStringLiteral("vexlo-server");
    QString count;
    QString database;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--database") && i + 1 < arguments.size())
            database = arguments[++i];
        else if (count.isEmpty() && !arguments[i].startsWith(QLatin1String("--")))
            count = arguments[i];
        else
            return reportUsageError(program, QStringLiteral("unexpected argument \"%1\"").arg(arguments[i]));
    }
    bool isNumber = false;
    const int members = count.toInt(&isNumber);
    if (!isNumber || members < 0 || members > kMaxDemoMembers)
        return reportUsageError(program, QStringLiteral("give the number of members, 0 to %1").arg(kMaxDemoMembers));
    if (database.isEmpty())
        return reportUsageError(program, QStringLiteral("give --database CONNINFO"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    pg_conn* connection = PQconnectdb(database.toUtf8().constData());
    // The connection string may hold a password: only the server's own message is shown.
    if (PQstatus(connection) != CONNECTION_OK) {
        err << "vexlo-server seed-demo: cannot connect: " << errorOf(connection, nullptr) << Qt::endl;
        PQfinish(connection);
        return 1;
    }
    const SeedOutcome outcome = seedDemoMembers(connection, members, QDateTime::currentDateTimeUtc().date());
    PQfinish(connection);
    if (!outcome.ok) {
        err << "vexlo-server seed-demo: " << outcome.error << Qt::endl;
        return 1;
    }
    out << "added " << outcome.membersAdded << " demo members and " << outcome.daysAdded << " days" << Qt::endl;
    return 0;
}

} // namespace vexlo::server
