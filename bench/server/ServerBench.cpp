// The gateway against PostgreSQL called directly, in the same run: the world board of the demo members under 32
// and under 256 connections (wrk against the gateway; as many libpq connections in threads for the baseline, each one
// statement a request, the way a client of the database would call it), and one upload of 60 days (wrk with one
// connection against the gateway; the same upsert written by hand over one libpq connection).
#include "bench/support/Bench.h"
#include "server/sql/Migrations.h"
#include "server/tool/SeedDemo.h"
#include "tests/support/GatewayProcess.h"
#include "tests/support/PgCluster.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <atomic>
#include <libpq-fe.h>
#include <thread>
#include <vector>

using namespace vexlo;

namespace {

#ifdef VEXLO_SERVER_PROGRAM
// Stays empty when the build defines no server program. The backend then sets gatewayError and
// leaves error empty, so the libpq baselines can still run while the gateway's benchmarks are
// skipped.
const QString kServerProgram = QStringLiteral(VEXLO_SERVER_PROGRAM);
#else
const QString kServerProgram;
#endif

constexpr int kBoardConnections = 32;
constexpr int kManyConnections = 256;
// Shared by the gateway's JSON body and the baseline's bound parameter, so both sides ask for the
// same number of rows.
constexpr int kBoardLimit = 100;
// The baseline binds six values a day, so 60 days make 360 parameters in one statement.
// PostgreSQL's protocol allows at most 65535, which bounds how far this can grow.
constexpr int kUploadDays = 60;

int memberCount()
{
    return bench::smokeRun() ? 200 : 10000;
}
// The length of one load, not of a whole benchmark: with three iterations of 5 seconds, each
// benchmark loads its side for about 15 seconds. Whole seconds, because the value also goes into
// wrk's -d option.
int loadSeconds()
{
    return bench::smokeRun() ? 1 : 5;
}
int iterations()
{
    return bench::smokeRun() ? 1 : 3;
}

/// The cluster with its demo members, the gateway in front of it, and a signed-in user. Made once, on first use.
struct Backend
{
    // Members are destroyed in reverse order, so the gateway goes before the directory and the
    // cluster it was given. Keep the cluster first.
    test::PgCluster cluster;
    QTemporaryDir dir;
    // Null when the cluster could not be set up or there is no server program, so check it before
    // use unless ready() has passed with needsGateway.
    std::unique_ptr<test::GatewayProcess> gateway;
    QByteArray publicKey;
    test::SignedInUser user;
    // Taken once, in UTC, together with the seeding. A run that passes midnight therefore keeps
    // asking for the day that was seeded.
    QString today;
    // A text here stops all the benchmarks of this file, while one in gatewayError stops just
    // those that go through the gateway.
    QString error;
    QString gatewayError;

    Backend()
    {
        // Room for the baseline's many connections and the gateway's pool.
        if (!cluster.start(kManyConnections + 40)) {
            error = cluster.error();
            return;
        }
        test::PgClient admin(cluster.superuserConnInfo());
        const server::MigrationOutcome migrated = server::applyMigrations(admin.handle());
        // When the migrations fail, the second test is not evaluated, so migrated.ok also tells
        // which of the two steps left the message.
        if (!migrated.ok || !cluster.enableAuthenticator()) {
            error = migrated.ok ? cluster.error() : migrated.error;
            return;
        }
        const QDate date = QDateTime::currentDateTimeUtc().date();
        today = date.toString(Qt::ISODate);
        QElapsedTimer seeding;
        seeding.start();
        const server::SeedOutcome seeded = server::seedDemoMembers(admin.handle(), memberCount(), date);
        if (!seeded.ok) {
            error = seeded.error;
            return;
        }
        bench::addFigure(QStringLiteral("server_seed_demo_%1_members").arg(memberCount()),
                         double(seeding.elapsed()) / 1000.0, QStringLiteral("s"));
        // Gives the planner statistics on the freshly seeded rows before either side is measured,
        // so that the plans do not depend on when autovacuum comes by.
        admin.exec("VACUUM ANALYZE");
        if (kServerProgram.isEmpty()) {
            gatewayError = QStringLiteral("vexlo-server is not part of this build");
            return;
        }
        gateway = std::make_unique<test::GatewayProcess>(kServerProgram, cluster.authenticatorConnInfo(),
                                                         dir.filePath(QStringLiteral("gateway")));
        // What is measured is the gateway's own cost: no kept answers, and the load's one address is no
        // attacker (a load balancer's many clients).
        gateway->setExtraArguments({QStringLiteral("--answer-cache-ms"), QStringLiteral("0"),
                                    QStringLiteral("--expensive-calls-per-minute"), QStringLiteral("0"),
                                    QStringLiteral("--max-connections-per-address"), QStringLiteral("0"),
                                    QStringLiteral("--max-requests-per-address"), QStringLiteral("0")});
        // On failure the user stays empty as well, and the upload baseline then falls back to a
        // demo member.
        if (!gateway->start()) {
            gatewayError = gateway->error();
            return;
        }
        publicKey = gateway->publicKey();
        user = test::signInNewUser(gateway->baseUrl(), publicKey, QStringLiteral("Bench Walker"));
        if (!user.error.isEmpty())
            gatewayError = user.error;
    }
};

Backend& backend()
{
    // Built by the first caller and kept until the program ends. Registration does not call this,
    // so listing the benchmarks starts no cluster.
    static Backend instance;
    return instance;
}

/// The gateway's pool and the baseline's 32 connections would not fit the cluster's connection limit together,
/// and an idle gateway would only take a share of the machine: it stops while the baseline runs.
class GatewayPause
{
public:
    // Remembers whether this object is the one that stops the gateway. If there was none, or it
    // was not running, the destructor must not start one.
    GatewayPause() : paused_(backend().gateway && backend().gateway->isRunning())
    {
        if (paused_)
            backend().gateway->stop();
    }
    ~GatewayPause()
    {
        // A failed restart cannot be returned from a destructor, so it is kept in gatewayError,
        // where ready() finds it and skips the gateway benchmarks that come later.
        if (paused_ && !backend().gateway->start())
            backend().gatewayError = backend().gateway->error();
    }
    GatewayPause(const GatewayPause&) = delete;
    GatewayPause& operator=(const GatewayPause&) = delete;

private:
    bool paused_;
};

// The arguments go by name and carry the same three values that the baseline binds as $1 to $3.
QByteArray boardBody()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("p_date"), backend().today},
                                     {QStringLiteral("p_limit"), kBoardLimit},
                                     {QStringLiteral("p_rank_by"), QStringLiteral("steps")}})
        .toJson(QJsonDocument::Compact);
}

/// The 60 days the app uploads, as the client's upsert sends them.
QJsonArray uploadRows(const QString& userId)
{
    QJsonArray rows;
    const QDate last = QDate::fromString(backend().today, Qt::ISODate);
    // Day 0 is today and day 59 the oldest. The dates must differ: an INSERT with ON CONFLICT DO
    // UPDATE fails when two of its rows hit the same key.
    for (int d = 0; d < kUploadDays; ++d) {
        const server::DemoDay day = server::demoDay(7, last.addDays(-d));
        rows.append(QJsonObject{{QStringLiteral("user_id"), userId},
                                {QStringLiteral("date"), day.date.toString(Qt::ISODate)},
                                {QStringLiteral("steps"), qint64(day.steps)},
                                {QStringLiteral("distance"), day.distance},
                                {QStringLiteral("calories"), day.calories},
                                {QStringLiteral("flights_climbed"), qint64(day.flightsClimbed)}});
    }
    return rows;
}

// What either kind of load hands to report(). When error is set, the figures do not count.
struct Load
{
    double meanSeconds = 0;
    qint64 requests = 0;
    QString error;
};

/// wrk's "Latency <mean>" in seconds.
std::optional<double> wrkMeanLatency(const QString& output)
{
    // The first match is taken, which is the line of wrk's thread statistics, with the average as
    // its first column. "Latency 1.25ms" gives the value 1.25 and the unit ms, so 0.00125 seconds.
    static const QRegularExpression line(QStringLiteral("Latency\\s+([0-9.]+)(us|ms|s|m)\\b"));
    const QRegularExpressionMatch match = line.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == QLatin1String("us"))
        return value / 1e6;
    if (unit == QLatin1String("ms"))
        return value / 1e3;
    if (unit == QLatin1String("m"))
        return value * 60;
    // Only "s" is left here, as the pattern lets no other unit through.
    return value;
}

/// A POST load from wrk; every answer must have `expectedStatus` class 2xx, or the run does not count.
Load wrkLoad(const QString& path, const QByteArray& body, const test::HttpHeaders& headers, int connections)
{
    Load load;
    QTemporaryDir scripts;
    const QString script = scripts.filePath(QStringLiteral("post.lua"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) {
        load.error = QStringLiteral("cannot write the wrk script");
        return load;
    }
    // Our own JSON and tokens: no single quote or backslash to escape inside the Lua strings.
    file.write("wrk.method = 'POST'\nwrk.body = '" + body + "'\n");
    file.write("wrk.headers['Content-Type'] = 'application/json'\n");
    for (const auto& [name, value] : headers)
        file.write("wrk.headers['" + name + "'] = '" + value + "'\n");
    // The writes are buffered, so the file must be closed before wrk starts, or wrk could read an
    // incomplete script.
    file.close();
    QProcess wrk;
    // wrk refuses to run with fewer connections than threads, hence the minimum: the upload's
    // single connection gets one thread, and 256 connections get four threads with 64 each.
    wrk.start(QStringLiteral("wrk"),
              {QStringLiteral("-t%1").arg(std::min(connections, 4)), QStringLiteral("-c%1").arg(connections),
               QStringLiteral("-d%1s").arg(loadSeconds()), QStringLiteral("-s"), script,
               backend().gateway->baseUrl() + path});
    // Allows a minute beyond the load itself: 65 seconds for a load of 5. A wrk that is not
    // installed also ends up here, since waitForFinished() returns false when the process did not
    // start.
    if (!wrk.waitForFinished(60000 + loadSeconds() * 1000) || wrk.exitCode() != 0) {
        load.error = QStringLiteral("wrk failed (scripts/setup installs it): ") + wrk.errorString() +
                     QString::fromUtf8(wrk.readAllStandardError());
        return load;
    }
    const QString output = QString::fromUtf8(wrk.readAllStandardOutput());
    // wrk prints this line and the one on socket errors only when there is something to count, so
    // a match alone means failure, whatever its number.
    static const QRegularExpression failures(QStringLiteral("Non-2xx or 3xx responses: (\\d+)"));
    static const QRegularExpression socketErrors(QStringLiteral("Socket errors: (.*)"));
    static const QRegularExpression total(QStringLiteral("([0-9.]+)([kMG]?) requests in"));
    if (failures.match(output).hasMatch() || socketErrors.match(output).hasMatch()) {
        load.error = QStringLiteral("the gateway refused requests: ") + output;
        return load;
    }
    const auto mean = wrkMeanLatency(output);
    if (!mean) {
        load.error = QStringLiteral("no latency in wrk's output: ") + output;
        return load;
    }
    load.meanSeconds = *mean;
    const QRegularExpressionMatch count = total.match(output);
    const QString scale = count.captured(2);
    load.requests = qint64(count.captured(1).toDouble() * (scale == QLatin1String("k")   ? 1e3
                                                           : scale == QLatin1String("M") ? 1e6
                                                           : scale == QLatin1String("G") ? 1e9
                                                                                         : 1));
    if (load.requests == 0)
        load.error = QStringLiteral("the gateway answered nothing: ") + output;
    return load;
}

/// `connections` libpq connections, each in a thread of its own, calling `request` back to back for the load's
/// duration; the mean latency over every call.
template <typename Prepare, typename Request> Load libpqLoad(int connections, Prepare prepare, Request request)
{
    Load load;
    std::vector<std::thread> threads;
    std::atomic<qint64> calls{0};
    std::atomic<qint64> nanoseconds{0};
    std::atomic<bool> failed{false};
    // Holds the threads back until all of them exist. Otherwise the first ones would measure calls
    // made under less load than the number of connections stands for.
    std::atomic<bool> go{false};
    // Starts out all null so that a failure halfway can close the whole list: PQfinish() does
    // nothing on a null pointer.
    std::vector<PGconn*> handles(size_t(connections), nullptr);
    for (int i = 0; i < connections; ++i) {
        // Connecting and preparing happen here, one connection after the other and before any
        // clock runs, so their cost is not part of the latency.
        handles[size_t(i)] = PQconnectdb(backend().cluster.authenticatorConnInfo().constData());
        if (PQstatus(handles[size_t(i)]) != CONNECTION_OK || !prepare(handles[size_t(i)])) {
            // The message belongs to the connection, so it must be copied before PQfinish() frees
            // it.
            load.error = QString::fromUtf8(PQerrorMessage(handles[size_t(i)]));
            for (PGconn* handle : handles)
                PQfinish(handle);
            return load;
        }
    }
    // In nanoseconds. Five seconds are 5000000000, more than 32 bits hold, so the conversion to
    // qint64 has to come before the multiplication.
    const qint64 budget = qint64(loadSeconds()) * 1000000000;
    for (int i = 0; i < connections; ++i) {
        // The connection is captured by value, because i changes while the threads start. Each
        // libpq connection is used by one thread only, as libpq requires; the rest is shared by
        // reference.
        threads.emplace_back([&, connection = handles[size_t(i)]] {
            while (!go.load())
                std::this_thread::yield();
            QElapsedTimer span;
            span.start();
            // The time is checked between calls, so a call that began within the budget is
            // finished and counted even if it ends later. A failure in one thread also stops the
            // others after their current call.
            while (span.nsecsElapsed() < budget && !failed.load()) {
                QElapsedTimer one;
                one.start();
                if (!request(connection)) {
                    failed = true;
                    break;
                }
                nanoseconds += one.nsecsElapsed();
                ++calls;
            }
        });
    }
    go = true;
    // The counters and the connections are used below, and the threads hold references to this
    // function's locals, so all of them must have ended first.
    for (auto& thread : threads)
        thread.join();
    if (failed)
        load.error = QString::fromUtf8(PQerrorMessage(handles[0]));
    for (PGconn* handle : handles)
        PQfinish(handle);
    if (calls == 0 && load.error.isEmpty())
        load.error = QStringLiteral("no call finished");
    load.requests = calls;
    // The mean time of a single call, not the elapsed time divided by the calls: 4000 calls that
    // took 20 seconds summed over all threads give 0.005 seconds. This is what compares with wrk's
    // latency.
    load.meanSeconds = calls > 0 ? double(nanoseconds.load()) / double(calls.load()) / 1e9 : 0;
    return load;
}

// Takes over the result and frees it, so the caller must not touch it afterwards. The status is
// read first. Commands such as SET or INSERT end with COMMAND_OK, a SELECT with TUPLES_OK.
bool ok(PGresult* result)
{
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Call this before anything else that uses the backend, and return when it gives false: the
// benchmark is then already marked as skipped, with the reason.
bool ready(benchmark::State& state, bool needsGateway)
{
    if (!backend().error.isEmpty()) {
        state.SkipWithError(qPrintable(backend().error));
        return false;
    }
    if (needsGateway && !backend().gatewayError.isEmpty()) {
        state.SkipWithError(qPrintable(backend().gatewayError));
        return false;
    }
    return true;
}

// Reports the mean latency as the time of the iteration, although the load behind it ran for
// seconds. After an error no time is set, and the caller has to leave its loop.
void report(benchmark::State& state, const Load& load)
{
    if (!load.error.isEmpty()) {
        state.SkipWithError(qPrintable(load.error));
        return;
    }
    state.SetIterationTime(load.meanSeconds);
    state.counters["requests"] = double(load.requests);
}

void boardThroughGateway(benchmark::State& state, int connections)
{
    if (!ready(state, true))
        return;
    // Nobody is signed in for the board: the public key serves as both the API key and the bearer
    // token, where the baseline sets the role anon.
    const QByteArray key = backend().publicKey;
    for (auto _ : state) {
        report(state, wrkLoad(QStringLiteral("/rest/v1/rpc/get_trodboard"), boardBody(),
                              {{"apikey", key}, {"Authorization", "Bearer " + key}}, connections));
        // SkipWithError() does not end the loop by itself.
        if (state.error_occurred())
            break;
    }
}

void boardOverLibpq(benchmark::State& state, int connections)
{
    if (!ready(state, false))
        return;
    // Must come after ready() and outside the loop: the gateway then stays stopped through all
    // iterations and starts again when the function returns.
    const GatewayPause pause;
    const QByteArray day = backend().today.toLatin1();
    const QByteArray limit = QByteArray::number(kBoardLimit);
    for (auto _ : state) {
        // The role is set once per connection, before the measuring starts, and holds for the
        // whole session. Each measured request is therefore a single statement.
        report(state, libpqLoad(
                          connections, [](PGconn* c) { return ok(PQexec(c, "SET ROLE anon")); },
                          [&](PGconn* c) {
                              // Runs in many threads at once. The array is each call's own, and
                              // the shared buffers it points to are only read.
                              const char* values[] = {day.constData(), limit.constData(), "steps"};
                              PGresult* result = PQexecParams(c, "SELECT * FROM get_trodboard($1, $2::integer, $3)", 3,
                                                              nullptr, values, nullptr, nullptr, 0);
                              // An answer with too few rows counts as a failure, so a fast but
                              // incomplete board cannot pass as a good latency. With 200 or 10000
                              // members the expected count is 100.
                              const bool answered = PQresultStatus(result) == PGRES_TUPLES_OK &&
                                                    PQntuples(result) == std::min(kBoardLimit, memberCount());
                              PQclear(result);
                              return answered;
                          }));
        if (state.error_occurred())
            break;
    }
}

void BM_TrodboardGateway(benchmark::State& state)
{
    boardThroughGateway(state, kBoardConnections);
}

void BM_TrodboardLibpq(benchmark::State& state)
{
    boardOverLibpq(state, kBoardConnections);
}

void BM_TrodboardGatewayMany(benchmark::State& state)
{
    boardThroughGateway(state, kManyConnections);
}

void BM_TrodboardLibpqMany(benchmark::State& state)
{
    boardOverLibpq(state, kManyConnections);
}

void BM_DailyStatsUploadGateway(benchmark::State& state)
{
    if (!ready(state, true))
        return;
    // Built once, so each request sends the same 60 rows. After the first one the requests update
    // existing rows, and the table gains no further days.
    const QByteArray body = QJsonDocument(uploadRows(backend().user.userId)).toJson(QJsonDocument::Compact);
    for (auto _ : state) {
        // The on_conflict columns and the Prefer header ask for the merge that the baseline spells
        // out as ON CONFLICT DO UPDATE. A single connection keeps uploads of the same rows from
        // waiting on each other's locks.
        report(state, wrkLoad(QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date"), body,
                              {{"apikey", backend().publicKey},
                               {"Authorization", "Bearer " + backend().user.accessToken},
                               {"Prefer", "resolution=merge-duplicates"}},
                              1));
        if (state.error_occurred())
            break;
    }
}

void BM_DailyStatsUploadLibpq(benchmark::State& state)
{
    if (!ready(state, false))
        return;
    const GatewayPause pause;
    // The same user as the gateway's when there is one, else a demo member.
    const QString userId = backend().user.userId.isEmpty() ? server::demoMember(7).id.toString(QUuid::WithoutBraces)
                                                           : backend().user.userId;
    // The baseline has no token, so it puts the claims into the session setting itself, with the
    // owner of the uploaded rows as the subject.
    const QByteArray claims = QJsonDocument(QJsonObject{{QStringLiteral("sub"), userId},
                                                        {QStringLiteral("role"), QStringLiteral("authenticated")}})
                                  .toJson(QJsonDocument::Compact);
    // One multi-row insert with every value bound, merged on the day.
    QByteArray sql = "INSERT INTO public.user_daily_stats (user_id, date, steps, distance, calories, flights_climbed) "
                     "VALUES ";
    QList<QByteArray> values;
    const QJsonArray rows = uploadRows(userId);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonObject row = rows[r].toObject();
        // Parameters are numbered from 1 with six to a row: row 0 takes $1 to $6, row 1 takes $7
        // to $12, and row 59, with a base of 354, takes $355 to $360.
        const qsizetype base = r * 6;
        sql += (r ? ", " : "") + QStringLiteral("($%1::uuid, $%2::date, $%3::bigint, $%4::float8, $%5::float8, "
                                                "$%6::bigint)")
                                     .arg(base + 1)
                                     .arg(base + 2)
                                     .arg(base + 3)
                                     .arg(base + 4)
                                     .arg(base + 5)
                                     .arg(base + 6)
                                     .toLatin1();
        // The order must follow the column list of the INSERT, since the values are matched by
        // position alone. Seventeen significant digits bring a double back unchanged from its
        // text.
        values << userId.toLatin1() << row.value(QStringLiteral("date")).toString().toLatin1()
               << QByteArray::number(row.value(QStringLiteral("steps")).toInteger())
               << QByteArray::number(row.value(QStringLiteral("distance")).toDouble(), 'g', 17)
               << QByteArray::number(row.value(QStringLiteral("calories")).toDouble(), 'g', 17)
               << QByteArray::number(row.value(QStringLiteral("flights_climbed")).toInteger());
    }
    sql += " ON CONFLICT (user_id, date) DO UPDATE SET steps = EXCLUDED.steps, distance = EXCLUDED.distance, "
           "calories = EXCLUDED.calories, flights_climbed = EXCLUDED.flights_climbed";
    // These point into the byte arrays of values, which therefore must stay alive and unchanged
    // until the last load is done.
    std::vector<const char*> pointers;
    for (const QByteArray& value : values)
        pointers.push_back(value.constData());
    for (auto _ : state) {
        // Nothing is prepared on the connection, because role and claims are set anew inside each
        // transaction. The measured time covers all four round trips, from BEGIN to COMMIT.
        report(state, libpqLoad(
                          1, [](PGconn*) { return true; },
                          [&](PGconn* c) {
                              const char* claim[] = {claims.constData()};
                              // Both statements go in one round trip, and an error in either makes
                              // the result fail. The local role, like the claims set with true,
                              // ends with the transaction. If a step fails, the rest is not sent
                              // and the load ends.
                              return ok(PQexec(c, "BEGIN; SET LOCAL ROLE authenticated")) &&
                                     ok(PQexecParams(c, "SELECT set_config('request.jwt.claims', $1, true)", 1, nullptr,
                                                     claim, nullptr, nullptr, 0)) &&
                                     ok(PQexecParams(c, sql.constData(), int(pointers.size()), nullptr, pointers.data(),
                                                     nullptr, nullptr, 0)) &&
                                     ok(PQexec(c, "COMMIT"));
                          }));
        if (state.error_occurred())
            break;
    }
}

// Returns the name under which the library reports the run, since it appends the settings to it:
// "BM_TrodboardGateway/iterations:3/manual_time". The goals refer to that full name, so a changed
// setting here must change the text too.
QString registerLoad(const char* name, void (*function)(benchmark::State&))
{
    // The iterations are fixed because the library would otherwise repeat until the reported times
    // add up to its minimum: at a few milliseconds each that takes many rounds, and every round is
    // a load of seconds.
    benchmark::RegisterBenchmark(name, function)
        ->Iterations(iterations())
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return QStringLiteral("%1/iterations:%2/manual_time").arg(QLatin1String(name)).arg(iterations());
}

// Runs during static initialization, before main(), so it only registers names and functions and
// leaves the backend alone. The constant exists just to trigger the call.
const bool registered = [] {
    const QString boardGateway = registerLoad("BM_TrodboardGateway", BM_TrodboardGateway);
    const QString boardLibpq = registerLoad("BM_TrodboardLibpq", BM_TrodboardLibpq);
    const QString uploadGateway = registerLoad("BM_DailyStatsUploadGateway", BM_DailyStatsUploadGateway);
    const QString uploadLibpq = registerLoad("BM_DailyStatsUploadLibpq", BM_DailyStatsUploadLibpq);
    const QString manyGateway = registerLoad("BM_TrodboardGatewayMany", BM_TrodboardGatewayMany);
    const QString manyLibpq = registerLoad("BM_TrodboardLibpqMany", BM_TrodboardLibpqMany);
    // The gateway's run comes first and its libpq baseline second, both with the same number of
    // connections, so what differs between them is the way through the gateway.
    bench::addGoal(QStringLiteral("server_trodboard_latency"), boardGateway, boardLibpq, 2.0);
    bench::addGoal(QStringLiteral("server_trodboard_latency_256_connections"), manyGateway, manyLibpq, 2.0);
    bench::addGoal(QStringLiteral("server_daily_stats_upload_latency"), uploadGateway, uploadLibpq, 1.5);
    return true;
}();

} // namespace
