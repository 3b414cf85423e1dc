// The gateway under attack, in the same run as it is quiet: a signed-in person's board while anonymous callers
// flood it with range boards of every length (the person's 99th percentile against the quiet one), and the
// primary's calls while the hot standby that serves the reads is stopped (none may wait a second).
#include "bench/support/Bench.h"
#include "server/sql/Migrations.h"
#include "server/tool/SeedDemo.h"
#include "tests/server/ClusterProcesses.h"
#include "tests/support/GatewayProcess.h"
#include "tests/support/PgCluster.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

using namespace vexlo;

namespace {

#ifdef VEXLO_SERVER_PROGRAM
const QString kServerProgram = QStringLiteral(VEXLO_SERVER_PROGRAM);
#else
const QString kServerProgram;
#endif

constexpr int kFloodWorkers = 48;
constexpr int kReadWorkers = 8;

int members()
{
    return bench::smokeRun() ? 200 : 10000;
}
double loadSeconds()
{
    return bench::smokeRun() ? 1.0 : 5.0;
}

QString today()
{
    return QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
}

/// A primary with demo members, its hot standby, and two gateways: one on the primary alone with its defaults
/// but no per-caller budget (the flood's cost is the point, not its refusal), one reading from the standby. Made
/// once, on first use.
struct Attacked
{
    test::PgCluster primary;
    test::PgCluster standby;
    QTemporaryDir dir;
    std::unique_ptr<test::GatewayProcess> flooded;
    std::unique_ptr<test::GatewayProcess> replicated;
    QByteArray floodKey;
    QByteArray replicaKey;
    test::SignedInUser person;
    test::SignedInUser writer;
    QString error;

    Attacked()
    {
        if (kServerProgram.isEmpty()) {
            error = QStringLiteral("vexlo-server is not part of this build");
            return;
        }
        if (!primary.start(200)) {
            error = primary.error();
            return;
        }
        test::PgClient admin(primary.superuserConnInfo());
        const server::MigrationOutcome migrated = server::applyMigrations(admin.handle());
        if (!migrated.ok || !primary.enableAuthenticator()) {
            error = migrated.ok ? primary.error() : migrated.error;
            return;
        }
        const server::SeedOutcome seeded =
            server::seedDemoMembers(admin.handle(), members(), QDateTime::currentDateTimeUtc().date());
        if (!seeded.ok) {
            error = seeded.error;
            return;
        }
        admin.exec("VACUUM ANALYZE");
        admin.exec("CHECKPOINT");
        if (!standby.startStandbyOf(primary, 200)) {
            error = standby.error();
            return;
        }
        flooded = std::make_unique<test::GatewayProcess>(kServerProgram, primary.authenticatorConnInfo(),
                                                         dir.filePath(QStringLiteral("flooded")));
        flooded->setExtraArguments({QStringLiteral("--expensive-calls-per-minute"), QStringLiteral("0"),
                                    QStringLiteral("--max-connections-per-address"), QStringLiteral("0")});
        replicated = std::make_unique<test::GatewayProcess>(kServerProgram, primary.authenticatorConnInfo(),
                                                            dir.filePath(QStringLiteral("replicated")));
        replicated->setExtraArguments({QStringLiteral("--read-database"),
                                       QString::fromUtf8(standby.authenticatorConnInfo()),
                                       QStringLiteral("--expensive-calls-per-minute"), QStringLiteral("0"),
                                       QStringLiteral("--max-connections-per-address"), QStringLiteral("0")});
        if (!flooded->start() || !replicated->start()) {
            error = flooded->error() + replicated->error();
            return;
        }
        floodKey = flooded->publicKey();
        replicaKey = replicated->publicKey();
        person = test::signInNewUser(flooded->baseUrl(), floodKey, QStringLiteral("Bench Walker"));
        writer = test::signInNewUser(replicated->baseUrl(), replicaKey, QStringLiteral("Bench Writer"));
        if (!person.error.isEmpty() || !writer.error.isEmpty())
            error = person.error + writer.error;
    }
};

Attacked& attacked()
{
    static Attacked instance;
    return instance;
}

QByteArray board(int limit, const QString& start = {})
{
    QJsonObject arguments{{QStringLiteral("p_date"), today()},
                          {QStringLiteral("p_limit"), limit},
                          {QStringLiteral("p_rank_by"), QStringLiteral("steps")}};
    if (!start.isEmpty())
        arguments.insert(QStringLiteral("p_start_date"), start);
    return QJsonDocument(arguments).toJson(QJsonDocument::Compact);
}

/// The signed-in person loads the world board of the day back to back for the load's time; the 99th
/// percentile of their waits in seconds, or nothing when an answer failed.
std::optional<double> personsP99(QString* error)
{
    Attacked& a = attacked();
    const test::HttpHeaders headers{{"apikey", a.floodKey}, {"Authorization", "Bearer " + a.person.accessToken}};
    std::vector<double> waits;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < qint64(loadSeconds() * 1000)) {
        QElapsedTimer one;
        one.start();
        const test::HttpReply reply = test::httpRequest(
            "POST", a.flooded->baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"), board(100), headers);
        if (reply.status != 200) {
            *error = QStringLiteral("the person's board answered %1: %2").arg(reply.status).arg(reply.error);
            return std::nullopt;
        }
        waits.push_back(double(one.nsecsElapsed()) / 1e9);
    }
    std::sort(waits.begin(), waits.end());
    return waits[std::min(waits.size() - 1, size_t(double(waits.size()) * 0.99))];
}

void BM_PersonsBoardQuiet(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    for (auto _ : state) {
        QString error;
        const std::optional<double> p99 = personsP99(&error);
        if (!p99) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*p99);
    }
}

void BM_PersonsBoardUnderRangeFlood(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    Attacked& a = attacked();
    const QDate day = QDateTime::currentDateTimeUtc().date();
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<qint64> calls{0};
        std::vector<std::thread> flood;
        // Anonymous callers, each with boards of its own length, month to date or over ranges that start inside
        // the month (refused).
        for (int w = 0; w < kFloodWorkers; ++w) {
            flood.emplace_back([&, w] {
                const test::HttpHeaders headers{{"apikey", a.floodKey}, {"Authorization", "Bearer " + a.floodKey}};
                for (int i = 0; !stop; ++i) {
                    const QDate from = i % 2 == 0 ? QDate(day.year(), day.month(), 1) : day.addDays(-1 - (w + i) % 5);
                    const QString start = from.toString(Qt::ISODate);
                    test::httpRequest("POST", a.flooded->baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"),
                                      board(1 + (w * 7 + i) % 100, start), headers);
                    ++calls;
                }
            });
        }
        QString error;
        const std::optional<double> p99 = personsP99(&error);
        stop = true;
        for (auto& thread : flood)
            thread.join();
        if (!p99) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*p99);
        state.counters["flood_calls"] = double(calls.load());
    }
}

/// While readers call the replica, the writer's uploads to the primary back to back; the longest wait in
/// seconds, or nothing when an upload failed.
std::optional<double> longestPrimaryCall(QString* error)
{
    Attacked& a = attacked();
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReadWorkers; ++r) {
        readers.emplace_back([&] {
            const test::HttpHeaders headers{{"apikey", a.replicaKey}, {"Authorization", "Bearer " + a.replicaKey}};
            while (!stop)
                test::httpRequest("POST", a.replicated->baseUrl() + QStringLiteral("/rest/v1/rpc/get_trodboard"),
                                  board(100), headers, 30000);
        });
    }
    const test::HttpHeaders headers{{"apikey", a.replicaKey},
                                    {"Authorization", "Bearer " + a.writer.accessToken},
                                    {"Prefer", "resolution=merge-duplicates"}};
    double longest = 0;
    QElapsedTimer span;
    span.start();
    for (int i = 0; span.elapsed() < qint64(loadSeconds() * 1000); ++i) {
        const QJsonArray rows{QJsonObject{{QStringLiteral("user_id"), a.writer.userId},
                                          {QStringLiteral("date"), today()},
                                          {QStringLiteral("steps"), 1000 + i},
                                          {QStringLiteral("distance"), 0.7},
                                          {QStringLiteral("calories"), 40.0},
                                          {QStringLiteral("flights_climbed"), 1}}};
        QElapsedTimer one;
        one.start();
        const test::HttpReply reply = test::httpRequest(
            "POST", a.replicated->baseUrl() + QStringLiteral("/rest/v1/user_daily_stats?on_conflict=user_id,date"),
            QJsonDocument(rows).toJson(QJsonDocument::Compact), headers, 30000);
        longest = std::max(longest, double(one.nsecsElapsed()) / 1e9);
        if (reply.status != 201) {
            *error = QStringLiteral("an upload answered %1: %2").arg(reply.status).arg(reply.error);
            break;
        }
    }
    stop = true;
    for (auto& thread : readers)
        thread.join();
    if (!error->isEmpty())
        return std::nullopt;
    return longest;
}

void BM_PrimaryCallsBesideAHungReplica(benchmark::State& state)
{
    if (!attacked().error.isEmpty()) {
        state.SkipWithError(qPrintable(attacked().error));
        return;
    }
    for (auto _ : state) {
        QString error;
        std::optional<double> longest;
        {
            const test::StoppedCluster stopped(attacked().standby);
            longest = longestPrimaryCall(&error);
        }
        if (!longest) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.SetIterationTime(*longest);
        if (!bench::smokeRun())
            bench::addLimit(QStringLiteral("server_hung_replica_longest_primary_call"), *longest * 1000,
                            QStringLiteral("ms"), 1000);
    }
}

QString registerOnce(const char* name, void (*function)(benchmark::State&))
{
    benchmark::RegisterBenchmark(name, function)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    return QStringLiteral("%1/iterations:1/manual_time").arg(QLatin1String(name));
}

const bool registered = [] {
    const QString quiet = registerOnce("BM_PersonsBoardQuiet", BM_PersonsBoardQuiet);
    const QString flooded = registerOnce("BM_PersonsBoardUnderRangeFlood", BM_PersonsBoardUnderRangeFlood);
    registerOnce("BM_PrimaryCallsBesideAHungReplica", BM_PrimaryCallsBesideAHungReplica);
    bench::addGoal(QStringLiteral("server_range_flood_persons_board_p99"), flooded, quiet, 2.0);
    return true;
}();

} // namespace
