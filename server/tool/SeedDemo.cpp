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
#include <map>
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

/// Growing a table's keys and indexes a row at a time costs more than the COPY itself. When `adding` rows
/// outnumber the ones already in `table`, they are dropped here and `rebuilds` gets the statements that build them
/// again, each in one sorted pass, once the rows are in. The caller adds only rows whose key is new.
QString dropIndexesBefore(pg_conn* connection, const char* table, qint64 adding, QList<QByteArray>& rebuilds)
{
    Result held(run(connection, QByteArray("SELECT count(*) FROM (SELECT FROM ") + table + " LIMIT $1) t",
                    {QByteArray::number(adding)}));
    if (!succeeded(held.get()))
        return errorOf(connection, held.get());
    if (QByteArray(PQgetvalue(held.get(), 0, 0)).toLongLong() >= adding)
        return {};
    // A key or unique constraint goes and comes back as a constraint, any other index as an index.
    Result indexes(run(connection,
                       "SELECT CASE WHEN k.oid IS NULL THEN format('DROP INDEX %s', x.indexrelid::regclass) "
                       "ELSE format('ALTER TABLE %s DROP CONSTRAINT %I', x.indrelid::regclass, k.conname) END, "
                       "CASE WHEN k.oid IS NULL THEN pg_get_indexdef(x.indexrelid) "
                       "ELSE format('ALTER TABLE %s ADD CONSTRAINT %I %s', x.indrelid::regclass, k.conname, "
                       "pg_get_constraintdef(k.oid)) END "
                       "FROM pg_catalog.pg_index x LEFT JOIN pg_catalog.pg_constraint k "
                       "ON k.conindid = x.indexrelid AND k.conrelid = x.indrelid AND k.contype IN ('p', 'u') "
                       "WHERE x.indrelid = $1::regclass ORDER BY x.indisprimary DESC",
                       {QByteArray(table)}));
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

/// A sum of distances as the database's exact numeric keeps it: a day's distance becomes a numeric through its
/// 15 significant digits, which for a demo distance are its whole metres, and a sum shows as many places as the
/// most precise of its terms.
struct ExactDistance
{
    std::int64_t metres = 0;
    int scale = 0;

    static ExactDistance of(double kilometres)
    {
        const std::int64_t metres = qRound64(kilometres * 1000.0);
        return {metres, metres % 10 != 0 ? 3 : metres % 100 != 0 ? 2 : metres % 1000 != 0 ? 1 : 0};
    }
    void add(const ExactDistance& other)
    {
        metres += other.metres;
        scale = std::max(scale, other.scale);
    }
    [[nodiscard]] QByteArray text() const
    {
        QByteArray out = QByteArray::number(metres / 1000);
        if (scale > 0)
            out += '.' + QByteArray::number(metres % 1000).rightJustified(3, '0').left(scale);
        return out;
    }
};

/// A member's days as the world board keeps them: each day with its month's totals up to it (the distances
/// added in date order, as the database adds them), and the member's all-time figures. The days follow one
/// another without a gap, so each has a row of its own and no day between repeats the totals.
struct WorldWeek
{
    std::array<DemoDay, kDemoHistoryDays> days;
    std::array<std::int64_t, kDemoHistoryDays> monthSteps{};
    std::array<double, kDemoHistoryDays> monthDistance{};
    std::int64_t steps = 0;
    ExactDistance distance;
    QDate lastActive;
};

WorldWeek worldWeek(int member, QDate first)
{
    WorldWeek week;
    for (int d = 0; d < kDemoHistoryDays; ++d) {
        const DemoDay day = demoDay(member, first.addDays(d));
        week.days[size_t(d)] = day;
        const bool sameMonth = d > 0 && week.days[size_t(d - 1)].date.month() == day.date.month();
        week.monthSteps[size_t(d)] = (sameMonth ? week.monthSteps[size_t(d - 1)] : 0) + day.steps;
        week.monthDistance[size_t(d)] = sameMonth ? week.monthDistance[size_t(d - 1)] + day.distance : day.distance;
        week.steps += day.steps;
        week.distance.add(ExactDistance::of(day.distance));
        if (day.steps > 0)
            week.lastActive = day.date;
    }
    return week;
}

/// The shared counts of the world board that new members add to: their rows are merged into what is there.
struct WorldCounts
{
    struct Totals
    {
        std::int64_t members = 0;
        std::int64_t steps = 0;
        ExactDistance distance;
        std::int64_t dayRows = 0;
    };
    std::vector<std::int64_t> memberSteps; ///< each member's all-time steps, for the step counts
    std::map<std::pair<QByteArray, int>, Totals> countries;
    std::map<std::pair<QDate, int>, std::int64_t> lastActive;
    std::map<int, Totals> slots;
};

/// `{a,b,c}`: an array parameter of our own numbers, dates and country codes, none of which needs quoting.
class ArrayText
{
public:
    void add(const QByteArray& value)
    {
        text_ += text_.isEmpty() ? '{' : ',';
        text_ += value;
    }
    [[nodiscard]] QByteArray text() const { return text_.isEmpty() ? QByteArray("{}") : text_ + '}'; }

private:
    QByteArray text_;
};

/// Adds the new members' share of the world's counts, in key order as a refresh does, so that a concurrent
/// upload cannot deadlock with it.
QString mergeWorldCounts(pg_conn* connection, WorldCounts& counts)
{
    // Members by their exact total first: every level's buckets follow from these far fewer rows.
    std::sort(counts.memberSteps.begin(), counts.memberSteps.end());
    std::map<std::pair<int, std::int64_t>, std::int64_t> buckets;
    for (size_t i = 0; i < counts.memberSteps.size();) {
        const std::int64_t steps = counts.memberSteps[i];
        size_t end = i;
        while (end < counts.memberSteps.size() && counts.memberSteps[end] == steps)
            ++end;
        if (steps > 0) {
            for (int level = 0; level < 8; ++level)
                buckets[{level, steps >> (4 * level)}] += std::int64_t(end - i);
        }
        i = end;
    }
    std::array<ArrayText, 3> stepCounts;
    for (const auto& [key, members] : buckets) {
        stepCounts[0].add(QByteArray::number(key.first));
        stepCounts[1].add(QByteArray::number(key.second));
        stepCounts[2].add(QByteArray::number(members));
    }
    std::array<ArrayText, 5> countries;
    for (const auto& [key, totals] : counts.countries) {
        if (totals.steps == 0 && totals.distance.metres == 0 && totals.dayRows == 0)
            continue;
        countries[0].add(key.first);
        countries[1].add(QByteArray::number(key.second));
        countries[2].add(QByteArray::number(totals.steps));
        countries[3].add(totals.distance.text());
        countries[4].add(QByteArray::number(totals.dayRows));
    }
    std::array<ArrayText, 3> lastActive;
    for (const auto& [key, members] : counts.lastActive) {
        lastActive[0].add(key.first.toString(Qt::ISODate).toLatin1());
        lastActive[1].add(QByteArray::number(key.second));
        lastActive[2].add(QByteArray::number(members));
    }
    std::array<ArrayText, 4> slots;
    for (const auto& [slot, totals] : counts.slots) {
        slots[0].add(QByteArray::number(slot));
        slots[1].add(QByteArray::number(totals.members));
        slots[2].add(QByteArray::number(totals.steps));
        slots[3].add(totals.distance.text());
    }
    const auto texts = [](const auto& arrays) {
        QList<QByteArray> values;
        for (const ArrayText& array : arrays)
            values.append(array.text());
        return values;
    };
    const std::pair<const char*, QList<QByteArray>> merges[] = {
        {"INSERT INTO private.world_step_counts AS c (level, bucket, members) "
         "SELECT * FROM unnest($1::smallint[], $2::bigint[], $3::bigint[]) ORDER BY 1, 2 "
         "ON CONFLICT (level, bucket) DO UPDATE SET members = c.members + EXCLUDED.members",
         texts(stepCounts)},
        {"INSERT INTO private.world_countries AS c (country, slot, steps, distance, day_rows) "
         "SELECT * FROM unnest($1::text[], $2::smallint[], $3::bigint[], $4::numeric[], $5::bigint[]) "
         "ORDER BY 1, 2 ON CONFLICT (country, slot) DO UPDATE SET steps = c.steps + EXCLUDED.steps, "
         "distance = c.distance + EXCLUDED.distance, day_rows = c.day_rows + EXCLUDED.day_rows",
         texts(countries)},
        {"INSERT INTO private.world_last_active AS c (day, slot, members) "
         "SELECT * FROM unnest($1::date[], $2::smallint[], $3::bigint[]) ORDER BY 1, 2 "
         "ON CONFLICT (day, slot) DO UPDATE SET members = c.members + EXCLUDED.members",
         texts(lastActive)},
        {"INSERT INTO private.world_slots AS c (slot, users, steps, distance) "
         "SELECT * FROM unnest($1::smallint[], $2::bigint[], $3::bigint[], $4::numeric[]) ORDER BY 1 "
         "ON CONFLICT (slot) DO UPDATE SET users = c.users + EXCLUDED.users, steps = c.steps + EXCLUDED.steps, "
         "distance = c.distance + EXCLUDED.distance",
         texts(slots)},
    };
    for (const auto& [sql, values] : merges) {
        Result merged(run(connection, sql, values));
        if (!succeeded(merged.get()))
            return errorOf(connection, merged.get());
    }
    return {};
}

constexpr std::int32_t kPostgresEpochJulianDay = 2451545; // 2000-01-01

/// A binary COPY date: days since the database's epoch.
void appendField(QByteArray& out, QDate date)
{
    appendField(out, std::int32_t(date.toJulianDay() - kPostgresEpochJulianDay));
}

/// A binary COPY uuid from its 16 bytes.
void appendUuidField(QByteArray& out, const QByteArray& bytes)
{
    appendBigEndian(out, std::int32_t(bytes.size()));
    out += bytes;
}

/// A binary COPY numeric: base-10000 digits from the most significant, the weight of the first, and the places
/// shown. The database drops the zero digits at either end.
void appendField(QByteArray& out, const ExactDistance& distance)
{
    std::vector<std::int16_t> digits{std::int16_t(distance.metres % 1000 * 10)};
    std::int16_t weight = -1;
    for (std::int64_t whole = distance.metres / 1000; whole > 0; whole /= 10000, ++weight)
        digits.insert(digits.begin(), std::int16_t(whole % 10000));
    appendBigEndian(out, std::int32_t(8 + 2 * digits.size()));
    appendBigEndian(out, std::int16_t(digits.size()));
    appendBigEndian(out, weight);
    appendBigEndian(out, std::int16_t(0)); // positive
    appendBigEndian(out, std::int16_t(distance.scale));
    for (const std::int16_t digit : digits)
        appendBigEndian(out, digit);
}

/// The months that the days from `first` fall in, each as the index of its first and last day: the same for
/// every member.
std::vector<std::pair<int, int>> monthsFrom(QDate first)
{
    std::vector<std::pair<int, int>> months;
    for (int d = 0; d < kDemoHistoryDays; ++d) {
        if (d == 0 || first.addDays(d).month() != first.addDays(d - 1).month())
            months.emplace_back(d, d);
        else
            months.back().second = d;
    }
    return months;
}

/// Member `index`'s place in the list of countries.
size_t countryOf(int index)
{
    return mix(static_cast<std::uint64_t>(index), 3) % kCountries.size();
}

/// The world board's rows of members that have none yet, `members` (id and number) in the order of their ids,
/// with days from `first`: each day with its month's totals, each month, each member, and their share of the
/// world's counts. They are what a refresh computes from the days, without reading the days back.
QString copyWorldRows(pg_conn* connection, const std::vector<std::pair<QUuid, int>>& members, QDate first)
{
    const std::vector<std::pair<int, int>> months = monthsFrom(first);
    const auto monthCount = qint64(months.size());
    // Each table's rows go member by member: a member's week is worked out once a table.
    qint64 current = -1;
    WorldWeek week;
    QByteArray id;
    const auto memberAt = [&](qint64 member) -> const WorldWeek& {
        if (member != current) {
            current = member;
            week = worldWeek(members[size_t(member)].second, first);
            id = members[size_t(member)].first.toRfc4122();
        }
        return week;
    };
    const auto worldDay = [&](qint64 row, QByteArray& out) {
        const WorldWeek& days = memberAt(row / kDemoHistoryDays);
        const auto d = size_t(row % kDemoHistoryDays);
        appendBigEndian(out, std::int16_t(6));
        appendUuidField(out, id);
        appendField(out, days.days[d].date);
        appendField(out, days.days[d].steps);
        appendField(out, days.days[d].distance);
        appendField(out, days.monthSteps[d]);
        appendField(out, days.monthDistance[d]);
    };
    const auto worldMonth = [&](qint64 row, QByteArray& out) {
        const WorldWeek& days = memberAt(row / monthCount);
        const auto [from, to] = months[size_t(row % monthCount)];
        const QDate firstDay = days.days[size_t(from)].date;
        appendBigEndian(out, std::int16_t(6));
        appendUuidField(out, id);
        appendField(out, QDate(firstDay.year(), firstDay.month(), 1));
        appendField(out, firstDay);
        appendField(out, days.days[size_t(to)].date);
        appendField(out, days.monthSteps[size_t(to)]);
        appendField(out, days.monthDistance[size_t(to)]);
    };
    WorldCounts counts;
    counts.memberSteps.reserve(members.size());
    std::array<QByteArray, kCountries.size()> countries;
    for (size_t c = 0; c < kCountries.size(); ++c)
        countries[c] = QByteArray(kCountries[c]).toUpper();
    const auto worldMember = [&](qint64 row, QByteArray& out) {
        const WorldWeek& days = memberAt(row);
        const auto slot = std::int16_t(static_cast<unsigned char>(id.at(15)) % 16);
        const QByteArray& country = countries[countryOf(members[size_t(row)].second)];
        appendBigEndian(out, std::int16_t(7));
        appendUuidField(out, id);
        appendField(out, slot);
        appendField(out, days.steps);
        appendField(out, days.distance);
        appendField(out, std::int64_t(kDemoHistoryDays));
        if (days.lastActive.isValid())
            appendField(out, days.lastActive);
        else
            appendBigEndian(out, std::int32_t(-1)); // null
        appendBigEndian(out, std::int32_t(country.size()));
        out += country;

        counts.memberSteps.push_back(days.steps);
        for (WorldCounts::Totals* totals : {&counts.countries[{country, slot}], &counts.slots[slot]}) {
            totals->members += 1;
            totals->steps += days.steps;
            totals->distance.add(days.distance);
            totals->dayRows += kDemoHistoryDays;
        }
        if (days.lastActive.isValid())
            counts.lastActive[{days.lastActive, slot}] += 1;
    };
    const auto count = qint64(members.size());
    QString error = copyRows(connection,
                             "COPY private.world_days (user_id, date, steps, distance, month_steps, month_distance) "
                             "FROM STDIN (FORMAT binary)",
                             count * kDemoHistoryDays, worldDay, true);
    if (error.isEmpty())
        error = copyRows(connection,
                         "COPY private.world_months (user_id, month, first_day, last_day, steps, distance) "
                         "FROM STDIN (FORMAT binary)",
                         count * monthCount, worldMonth, true);
    if (error.isEmpty())
        error = copyRows(connection,
                         "COPY private.world_members (user_id, slot, steps, distance, day_rows, last_active, country) "
                         "FROM STDIN (FORMAT binary)",
                         count, worldMember, true);
    if (!error.isEmpty())
        return error;
    return mergeWorldCounts(connection, counts);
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
    member.countryCode = QLatin1String(kCountries[countryOf(index)]);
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

namespace {

using Members = std::vector<std::pair<QUuid, int>>;

/// Opens the seed's transaction, set for bulk rows, with the temporary tables it fills.
QString beginSeed(pg_conn* connection)
{
    // Bulk rows skip the triggers (each account's profile, the key checks, the running totals, a row at a time):
    // this run makes the profiles itself, its rows refer to accounts it made, and it writes the totals of new
    // members with their rows or brings them up to date at the end.
    // Room in memory for a million members' rows, so that the sorts and the temporary tables stay off the disk.
    // (A session that used temporary tables before keeps its size for them.)
    Result step(PQexec(connection, "BEGIN; SET LOCAL session_replication_role = replica; "
                                   "SET LOCAL work_mem = '256MB'; SET LOCAL maintenance_work_mem = '1GB'; "
                                   "SET LOCAL max_parallel_maintenance_workers = 4; DO $$ BEGIN "
                                   "PERFORM set_config('temp_buffers', '512MB', true); "
                                   "EXCEPTION WHEN invalid_parameter_value OR cant_change_runtime_param THEN NULL; "
                                   "END $$"));
    if (!succeeded(step.get()))
        return errorOf(connection, step.get());
    step.reset(PQexec(connection,
                      "CREATE TEMP TABLE seed_members (id uuid, display_name text, country_code text) "
                      "ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_added (id uuid PRIMARY KEY) ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_touched (user_id uuid, from_day date) ON COMMIT DROP; "
                      "CREATE TEMP TABLE seed_days (user_id uuid, date date, steps bigint, distance double precision, "
                      "calories double precision, flights_climbed bigint) ON COMMIT DROP"));
    if (!succeeded(step.get()))
        return errorOf(connection, step.get());
    return {};
}

/// Members in the order of their ids: the accounts, profiles and board places are written in that order, and
/// the days arrive in the order of the table's key.
Members membersById(int count)
{
    Members members;
    members.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        members.emplace_back(demoMember(i).id, i);
    std::sort(members.begin(), members.end());
    return members;
}

QString copyMembers(pg_conn* connection, const Members& members)
{
    return copyRows(connection, "COPY seed_members FROM STDIN", qint64(members.size()),
                    [&members](qint64 row, QByteArray& out) {
                        const DemoMember member = demoMember(members[size_t(row)].second);
                        out += member.id.toByteArray(QUuid::WithoutBraces);
                        out += '\t';
                        out += member.displayName.toUtf8();
                        out += '\t';
                        out += member.countryCode.toLatin1();
                        out += '\n';
                    });
}

/// The members' accounts, profiles and places on the world board.
struct AddedAccounts
{
    QString error;
    int added = 0;
    /// The table that lists the accounts this run made.
    QByteArray addedTable;
};

AddedAccounts addAccounts(pg_conn* connection, QDate today)
{
    AddedAccounts result;
    // Only accounts this run made get a profile and a place on the world board; an existing one keeps what it has.
    // When none of them is there yet (the usual first seed), every row is new: no conflict to look for a row at a
    // time, and the members' table is the list of added ones. The profiles and board places of an account refer
    // to it, so a new account has neither.
    Result step = run(connection, "SELECT EXISTS (SELECT FROM auth.users u JOIN seed_members s ON s.id = u.id)");
    if (!succeeded(step.get()))
        return AddedAccounts{errorOf(connection, step.get()), 0, {}};
    const bool allNew = QByteArray(PQgetvalue(step.get(), 0, 0)) == "f";
    result.addedTable = allNew ? "seed_members" : "seed_added";
    step = run(connection, allNew ? "INSERT INTO auth.users (id) SELECT id FROM seed_members ORDER BY id"
                                  : "WITH made AS (INSERT INTO auth.users (id) SELECT id FROM seed_members ORDER BY id "
                                    "ON CONFLICT (id) DO NOTHING RETURNING id) "
                                    "INSERT INTO seed_added SELECT id FROM made");
    if (!succeeded(step.get()))
        return AddedAccounts{errorOf(connection, step.get()), 0, {}};
    result.added = QByteArray(PQcmdTuples(step.get())).toInt();
    const QByteArray conflict = allNew ? "" : " ON CONFLICT DO NOTHING";
    // When every account is new, the members' table is the list of added ones: no join of it with itself.
    step =
        run(connection, "INSERT INTO public.profiles (id, display_name, country_code) "
                        "SELECT s.id, s.display_name, s.country_code FROM seed_members s " +
                            (allNew ? QByteArray() : "JOIN seed_added a ON a.id = s.id ") + "ORDER BY s.id" + conflict);
    if (!succeeded(step.get()))
        return AddedAccounts{errorOf(connection, step.get()), 0, {}};
    const QByteArray todayText = today.toString(Qt::ISODate).toLatin1();
    step = run(connection,
               "INSERT INTO public.trodboard_members (user_id, joined_at) "
               "SELECT id, $1::date - $2::integer + 1 FROM " +
                   result.addedTable + " ORDER BY id" + conflict,
               {todayText, QByteArray::number(kDemoHistoryDays)});
    if (!succeeded(step.get()))
        return AddedAccounts{errorOf(connection, step.get()), 0, {}};
    return result;
}

/// Writes one day of a member's history as a binary COPY row: the server parses no text, and a distance arrives as
/// the very double computed here.
class DayRows
{
public:
    DayRows(const Members& members, QDate first) : members_(members), first_(first) {}

    void operator()(qint64 row, QByteArray& out)
    {
        const auto& [uuid, member] = members_[size_t(row / kDemoHistoryDays)];
        if (row % kDemoHistoryDays == 0)
            id_ = uuid.toRfc4122();
        const DemoDay day = demoDay(member, first_.addDays(row % kDemoHistoryDays));
        appendBigEndian(out, std::int16_t(6));
        appendUuidField(out, id_);
        appendField(out, day.date);
        appendField(out, day.steps);
        appendField(out, day.distance);
        appendField(out, day.calories);
        appendField(out, day.flightsClimbed);
    }

private:
    const Members& members_;
    QDate first_;
    QByteArray id_;
};

/// Every account is new, so none of these days can be there yet, nor any of their world-board rows: the days go
/// straight into the table, and the world board's rows with them, worked out here from the days as they are
/// generated rather than read back and summed by a refresh.
QString copyNewDays(pg_conn* connection, const Members& members, QDate first)
{
    const auto count = qint64(members.size());
    const qint64 dayCount = count * kDemoHistoryDays;
    QList<QByteArray> rebuilds;
    const std::pair<const char*, qint64> tables[] = {
        {"public.user_daily_stats", dayCount},
        {"private.world_days", dayCount},
        {"private.world_months", count * qint64(monthsFrom(first).size())},
        {"private.world_members", count},
    };
    for (const auto& [table, adding] : tables) {
        QString error = dropIndexesBefore(connection, table, adding, rebuilds);
        if (!error.isEmpty())
            return error;
    }
    // A trigger that asks for the inserted rows as a table has them collected (written to disk beyond the
    // session's memory) even when, as here, it does not fire: it is off for the COPY and on again after.
    Result collecting(PQexec(connection, "SELECT format('ALTER TABLE public.user_daily_stats DISABLE TRIGGER %I', "
                                         "tgname), format('ALTER TABLE public.user_daily_stats ENABLE TRIGGER %I', "
                                         "tgname) FROM pg_catalog.pg_trigger WHERE tgrelid = "
                                         "'public.user_daily_stats'::regclass AND NOT tgisinternal "
                                         "AND tgenabled = 'O' AND tgnewtable IS NOT NULL"));
    if (!succeeded(collecting.get()))
        return errorOf(connection, collecting.get());
    for (int row = 0; row < PQntuples(collecting.get()); ++row) {
        Result step(PQexec(connection, PQgetvalue(collecting.get(), row, 0)));
        if (!succeeded(step.get()))
            return errorOf(connection, step.get());
        rebuilds.append(QByteArray(PQgetvalue(collecting.get(), row, 1)));
    }
    QString error = copyRows(connection,
                             "COPY public.user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                             "FROM STDIN (FORMAT binary)",
                             dayCount, DayRows(members, first), true);
    if (error.isEmpty())
        error = copyWorldRows(connection, members, first);
    if (!error.isEmpty())
        return error;
    for (const QByteArray& statement : std::as_const(rebuilds)) {
        Result step(PQexec(connection, statement.constData()));
        if (!succeeded(step.get()))
            return errorOf(connection, step.get());
    }
    return {};
}

/// Earlier members may have some of these days, changed since: only the missing ones are added. Gives how many.
std::pair<QString, qint64> mergeDays(pg_conn* connection, const Members& members, QDate first,
                                     const QByteArray& addedTable)
{
    const qint64 dayCount = qint64(members.size()) * kDemoHistoryDays;
    QString error =
        copyRows(connection, "COPY seed_days FROM STDIN (FORMAT binary)", dayCount, DayRows(members, first), true);
    if (!error.isEmpty())
        return {error, 0};
    Result step = run(connection, "WITH added AS (INSERT INTO public.user_daily_stats (user_id, date, steps, distance, "
                                  "calories, flights_climbed) SELECT user_id, date, steps, distance, calories, "
                                  "flights_climbed FROM seed_days ON CONFLICT (user_id, date) DO NOTHING "
                                  "RETURNING user_id, date), "
                                  "touched AS (INSERT INTO seed_touched SELECT user_id, min(date) FROM added "
                                  "WHERE user_id NOT IN (SELECT id FROM seed_added) GROUP BY user_id) "
                                  "SELECT count(*) FROM added");
    if (!succeeded(step.get()))
        return {errorOf(connection, step.get()), 0};
    const qint64 added = QByteArray(PQgetvalue(step.get(), 0, 0)).toLongLong();

    // The triggers that keep the world board's totals were off for the bulk rows: bring the totals of every
    // member this run added to or changed up to date in one pass.
    step = run(connection, "SELECT CASE WHEN count(*) > 50000 THEN private.world_bulk_refresh(array_agg(user_id), "
                           "array_agg(from_day)) ELSE private.world_refresh(array_agg(user_id), "
                           "array_agg(from_day)) END FROM ("
                           "SELECT id AS user_id, '-infinity'::date AS from_day FROM " +
                               addedTable +
                               " UNION ALL SELECT user_id, from_day FROM seed_touched) changed "
                               "HAVING count(*) > 0");
    if (!succeeded(step.get()))
        return {errorOf(connection, step.get()), 0};
    return {QString(), added};
}

} // namespace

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
    QString error = beginSeed(connection);
    if (!error.isEmpty())
        return fail(error);
    const Members members = membersById(count);
    error = copyMembers(connection, members);
    if (!error.isEmpty())
        return fail(error);
    const AddedAccounts accounts = addAccounts(connection, today);
    if (!accounts.error.isEmpty())
        return fail(accounts.error);
    outcome.membersAdded = accounts.added;

    const QDate first = today.addDays(-(kDemoHistoryDays - 1));
    if (outcome.membersAdded == count) {
        error = copyNewDays(connection, members, first);
        if (!error.isEmpty())
            return fail(error);
        outcome.daysAdded = qint64(count) * kDemoHistoryDays;
    } else {
        const auto [mergeError, added] = mergeDays(connection, members, first, accounts.addedTable);
        if (!mergeError.isEmpty())
            return fail(mergeError);
        outcome.daysAdded = added;
    }

    Result step(PQexec(connection, "COMMIT"));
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
