// The community reads (the world board of one day and of the month to date, on a day of uploads and after them, the
// champion streak, the month's winners, the world statistics and the top countries) on a backend of a million demo
// members against the same read on one of ten thousand, in the same run: their cost must follow what they answer, not
// how many members there are. Each read is one statement over libpq, as the gateway sends it, back to back on one
// connection.
#include "bench/support/Bench.h"
#include "server/sql/Migrations.h"
#include "server/tool/SeedDemo.h"
#include "tests/support/PgCluster.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <libpq-fe.h>
#include <map>
#include <memory>

using namespace vexlo;

namespace {

int smallBoard()
{
    return bench::smokeRun() ? 200 : 10000;
}
/// VEXLO_BENCH_BOARD_MEMBERS sets another size for the large board (for a table of sizes).
int largeBoard()
{
    const int asked = qEnvironmentVariableIntValue("VEXLO_BENCH_BOARD_MEMBERS");
    return asked > 0 ? std::min(asked, server::kMaxDemoMembers) : bench::smokeRun() ? 2000 : 1000000;
}
double loadSeconds()
{
    return bench::smokeRun() ? 0.2 : 3.0;
}
int iterations()
{
    return bench::smokeRun() ? 1 : 3;
}

/// The seeding day: the 7th of this month, or of the last one before the 7th (days to come are no days of a
/// board), so that the month to date spans the whole seeded week.
QDate seedDay()
{
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QDate month = today.day() >= 7 ? today : today.addMonths(-1);
    return QDate(month.year(), month.month(), 7);
}

/// A cluster with `members` demo members and one connection that reads as a mid-ranked member of them. Made on
/// first use.
struct Backend
{
    test::PgCluster cluster;
    PGconn* connection = nullptr;
    QString error;

    explicit Backend(int members)
    {
        if (!cluster.start()) {
            error = cluster.error();
            return;
        }
        test::PgClient admin(cluster.superuserConnInfo());
        const server::MigrationOutcome migrated = server::applyMigrations(admin.handle());
        if (!migrated.ok || !cluster.enableAuthenticator()) {
            error = migrated.ok ? cluster.error() : migrated.error;
            return;
        }
        QElapsedTimer seeding;
        seeding.start();
        const server::SeedOutcome seeded = server::seedDemoMembers(admin.handle(), members, seedDay());
        if (!seeded.ok) {
            error = seeded.error;
            return;
        }
        bench::addFigure(QStringLiteral("server_seed_demo_%1_members").arg(members), double(seeding.elapsed()) / 1000.0,
                         QStringLiteral("s"));
        admin.exec("VACUUM ANALYZE");
        connection = PQconnectdb(cluster.authenticatorConnInfo().constData());
        const QByteArray claims =
            QJsonDocument(
                QJsonObject{{QStringLiteral("sub"), server::demoMember(members / 2).id.toString(QUuid::WithoutBraces)},
                            {QStringLiteral("role"), QStringLiteral("authenticated")}})
                .toJson(QJsonDocument::Compact);
        const char* values[] = {claims.constData()};
        PGresult* role = PQexec(connection, "SET ROLE authenticated");
        PGresult* set = PQexecParams(connection, "SELECT set_config('request.jwt.claims', $1, false)", 1, nullptr,
                                     values, nullptr, nullptr, 0);
        if (PQresultStatus(role) != PGRES_COMMAND_OK || PQresultStatus(set) != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQerrorMessage(connection));
        PQclear(role);
        PQclear(set);
    }
    ~Backend() { PQfinish(connection); }
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
};

Backend& backend(int members)
{
    static std::map<int, std::unique_ptr<Backend>> backends;
    auto& slot = backends[members];
    if (!slot)
        slot = std::make_unique<Backend>(members);
    return *slot;
}

/// One of the reads: its statement, its parameters, the rows a correct answer has at least, and whether its cost
/// is held to the small board's (a rank counts the members ahead, so the own place is reported without a goal).
struct Read
{
    const char* name;
    const char* sql;
    QList<QByteArray> (*params)();
    int minimumRows;
    bool constantCost = true;
};

QByteArray dayText(const QDate& date)
{
    return date.toString(Qt::ISODate).toLatin1();
}

const Read kReads[] = {
    {"world_day", "SELECT * FROM get_trodboard($1, 100, 'steps')", [] { return QList<QByteArray>{dayText(seedDay())}; },
     100},
    {"month_to_date", "SELECT * FROM get_trodboard($1, 100, 'steps', NULL, $2)",
     [] {
         return QList<QByteArray>{dayText(seedDay()), dayText(seedDay().addDays(1 - seedDay().day()))};
     },
     100},
    // The range the app asks for, from the first of the month, on a day after every member's last upload: each
    // comes from the month's totals by their last day, none from the day's.
    {"range", "SELECT * FROM get_trodboard($1, 100, 'steps', NULL, $2)",
     [] {
         return QList<QByteArray>{dayText(seedDay().addDays(2)), dayText(seedDay().addDays(1 - seedDay().day()))};
     },
     100},
    // The reading member's own place on the month to date, in the middle of the board.
    {"month_to_date_own_place", "SELECT * FROM get_trodboard_own_row($1, 'steps', NULL, $2)",
     [] {
         return QList<QByteArray>{dayText(seedDay()), dayText(seedDay().addDays(1 - seedDay().day()))};
     },
     1, false},
    {"streak", "SELECT * FROM get_trodboard_streak($1, 'steps')",
     [] { return QList<QByteArray>{dayText(seedDay().addDays(-1))}; }, 1},
    {"month_winners", "SELECT * FROM get_trodboard_month_winners($1::int, $2::int, 'steps')",
     [] {
         return QList<QByteArray>{QByteArray::number(seedDay().year()), QByteArray::number(seedDay().month())};
     },
     server::kDemoHistoryDays},
    {"world_stats", "SELECT * FROM get_world_stats() WHERE my_rank IS NOT NULL", [] { return QList<QByteArray>{}; }, 1},
    {"top_countries", "SELECT * FROM get_top_countries(1000)", [] { return QList<QByteArray>{}; }, 10},
};

void BM_BoardRead(benchmark::State& state, const Read& read, int members)
{
    Backend& db = backend(members);
    if (!db.error.isEmpty()) {
        state.SkipWithError(qPrintable(db.error));
        return;
    }
    const QList<QByteArray> params = read.params();
    std::vector<const char*> values;
    for (const QByteArray& value : params)
        values.push_back(value.constData());
    const auto call = [&] {
        PGresult* result =
            PQexecParams(db.connection, read.sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const bool answered = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) >= read.minimumRows;
        PQclear(result);
        return answered;
    };
    // The first call plans the statements of the function; the run measures the ones after it.
    if (!call()) {
        state.SkipWithError(
            qPrintable(QStringLiteral("%1 answered too few rows: %2")
                           .arg(QLatin1String(read.name), QString::fromUtf8(PQerrorMessage(db.connection)))));
        return;
    }
    for (auto _ : state) {
        QElapsedTimer span;
        span.start();
        qint64 calls = 0;
        while (span.nsecsElapsed() < qint64(loadSeconds() * 1e9)) {
            if (!call()) {
                state.SkipWithError(qPrintable(QStringLiteral("%1 failed after %2 calls: %3")
                                                   .arg(QLatin1String(read.name))
                                                   .arg(calls)
                                                   .arg(QString::fromUtf8(PQerrorMessage(db.connection)))));
                return;
            }
            ++calls;
        }
        state.SetIterationTime(double(span.nsecsElapsed()) / 1e9 / double(calls));
        state.counters["calls"] = double(calls);
    }
}

const bool registered = [] {
    for (const Read& read : kReads) {
        QString names[2];
        const int sizes[2] = {largeBoard(), smallBoard()};
        for (int i = 0; i < 2; ++i) {
            const std::string name =
                QStringLiteral("BM_Board_%1/%2").arg(QLatin1String(read.name)).arg(sizes[i]).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), BM_BoardRead, read, sizes[i])
                ->Iterations(iterations())
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            names[i] =
                QStringLiteral("%1/iterations:%2/manual_time").arg(QString::fromStdString(name)).arg(iterations());
        }
        if (read.constantCost)
            bench::addGoal(QStringLiteral("server_board_%1_scale").arg(QLatin1String(read.name)), names[0], names[1],
                           1.5);
    }
    return true;
}();

} // namespace
