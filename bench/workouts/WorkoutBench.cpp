// The workout database against the same SQL written by hand, and the import of workouts with routes from a
// health store file.
#include "bench/support/Bench.h"

#include "app/settings/SettingsSuite.h"
#include "app/workouts/store/DataStoreWorkouts.h"
#include "app/workouts/store/WorkoutEffort.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/DataDirectory.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace vexlo;

namespace {

// Sets repository calls beside hand-written SQL on one database file, and times an import from a
// generated health store. The rows come from rows(), built once per process; the repository and a
// second connection share the file under scratch(). Query benchmarks call fillDatabase first,
// which fills the table once. The write benchmarks empty the table and put the same rows back, so
// the queries find the same data in whichever order the benchmarks run. The import writes to a
// repository of its own. Smoke runs use smaller counts throughout.
int workoutCount()
{
    return bench::smokeRun() ? 500 : 10'000;
}

int importCount()
{
    return bench::smokeRun() ? 50 : 1'000;
}

// The order matters: rows() picks a kind by i % 7 and gives a distance to the first four, and the
// kind queries look for "Running".
const char* const kinds[] = {
    "Walking", "Running", "Cycling", "Hiking", "Yoga", "HIIT", "Traditional Strength Training"};

/// Workouts as an import stores them: every field but the heart-rate samples, which load when a workout is opened.
const QList<WorkoutData>& rows()
{
    // The fixed seed gives the same dates and figures in each run; the ids are random. The draws
    // share one sequence, so adding or moving one changes the values after it.
    static const QList<WorkoutData> list = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> unit(0, 1);
        QList<WorkoutData> workouts;
        const QDateTime first(QDate(2016, 1, 1), QTime(6, 0), QTimeZone::utc());
        for (int i = 0; i < workoutCount(); ++i) {
            WorkoutData w;
            w.id = QUuid::createUuid();
            w.workoutType = QString::fromLatin1(kinds[i % 7]);
            // One workout every 8 hours plus up to an hour, so start dates strictly ascend, three
            // a day at about 6:00, 14:00 and 22:00 UTC. 10,000 rows reach into February 2025,
            // while the 500 of a smoke run end in June 2016.
            w.startDate = first.addSecs(qint64(i) * 8 * 3600 + qint64(unit(random) * 3600));
            w.duration = 1200 + unit(random) * 4000;
            w.endDate = w.startDate.addSecs(qint64(w.duration));
            w.distance = i % 7 < 4 ? 1000 + unit(random) * 20000 : 0;
            w.activeEngery = 100 + unit(random) * 600;
            w.totalEngery = w.activeEngery + 60;
            w.averageHeartRate = 110 + unit(random) * 50;
            w.maxHeartRate = *w.averageHeartRate + 20;
            // Minutes per kilometre: 3000 s over 10,000 m is 50 / 10 = 5. Workouts without
            // distance keep an empty pace, which also avoids a division by zero.
            if (w.distance > 0)
                w.averagePace = (w.duration / 60) / (w.distance / 1000);
            w.elevationGain = unit(random) * 100;
            w.isIndoor = i % 5 == 0;
            w.temperature = 5 + unit(random) * 20;
            w.humidity = 40 + unit(random) * 50;
            workouts.append(w);
        }
        return workouts;
    }();
    return list;
}

QTemporaryDir& scratch()
{
    // Created on first use and removed with its contents when static objects are destroyed at
    // exit.
    static QTemporaryDir dir;
    return dir;
}

WorkoutRepository& repository()
{
    // Allocated once and not deleted, so no repository destructor runs among the static objects
    // torn down at exit.
    static WorkoutRepository* instance = new WorkoutRepository(scratch().filePath(QStringLiteral("group")));
    return *instance;
}

/// A second connection on the same file, for the hand-written statements.
SQLite::Database& handConnection()
{
    // Calling repository() first matters: without the create flag, SQLite opens only a file that
    // already exists. The 5000 ms busy timeout lets a statement wait for a lock held by the
    // repository's connection instead of failing at once.
    static SQLite::Database* db = new SQLite::Database(repository().databasePath().toStdString(),
                                                       SQLite::OPEN_READWRITE | SQLite::OPEN_FULLMUTEX, 5000);
    return *db;
}

void fillDatabase()
{
    // Google Benchmark may call a benchmark function several times, and several benchmarks call
    // this one; the static makes the fill happen once. A benchmark that left other rows behind
    // would therefore change the queries that run after it.
    static const bool filled = [] {
        repository().deleteAll();
        return repository().upsertBatch(rows());
    }();
    (void)filled;
}

// Writes --------------------------------------------------------------------------------------------------------

void bindOptional(SQLite::Statement& statement, int index, const std::optional<double>& value)
{
    // An empty value is bound as NULL explicitly, because resetting a statement keeps its bindings
    // and the previous row's value would otherwise be stored again.
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index);
}

void BM_HandWrittenInsert(benchmark::State& state)
{
    SQLite::Database& db = handConnection();
    for (auto _ : state) {
        // Emptying the table is not timed, and it makes each iteration insert into an empty table.
        state.PauseTiming();
        db.exec("DELETE FROM workouts");
        state.ResumeTiming();
        // One transaction covers the whole batch, so SQLite does not commit per row. If a
        // statement throws before commit, the destructor rolls it back.
        SQLite::Transaction transaction(db);
        // Prepared once per iteration, inside the timed part. The table is empty and the ids are
        // distinct, so the conflict branch is not taken here.
        SQLite::Statement insert(
            db, "INSERT INTO workouts (id, workoutType, startDate, endDate, duration, distance, activeEngery, "
                "totalEngery, averageHeartRate, maxHeartRate, heartRateSamples, averagePace, elevationGain, isIndoor, "
                "temperature, humidity) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                "?16) ON CONFLICT (id) DO UPDATE SET workoutType = excluded.workoutType, startDate = "
                "excluded.startDate, endDate = excluded.endDate, duration = excluded.duration, distance = "
                "excluded.distance, activeEngery = excluded.activeEngery, totalEngery = excluded.totalEngery, "
                "averageHeartRate = excluded.averageHeartRate, maxHeartRate = excluded.maxHeartRate, "
                "heartRateSamples = excluded.heartRateSamples, averagePace = excluded.averagePace, elevationGain = "
                "excluded.elevationGain, isIndoor = excluded.isIndoor, temperature = excluded.temperature, humidity = "
                "excluded.humidity");
        for (const WorkoutData& w : rows()) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            insert.reset();
            insert.bind(1, w.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
            insert.bind(2, w.workoutType.toStdString());
            // Dates are stored as seconds since the epoch in a double: 2016-01-01 06:00 UTC
            // becomes 1451628000.0. The period query binds its limits in the same unit.
            insert.bind(3, double(w.startDate.toMSecsSinceEpoch()) / 1000.0);
            insert.bind(4, double(w.endDate.toMSecsSinceEpoch()) / 1000.0);
            insert.bind(5, w.duration);
            insert.bind(6, w.distance);
            insert.bind(7, w.activeEngery);
            insert.bind(8, w.totalEngery);
            bindOptional(insert, 9, w.averageHeartRate);
            bindOptional(insert, 10, w.maxHeartRate);
            // Binds NULL for heartRateSamples, which rows() leaves unset.
            insert.bind(11);
            bindOptional(insert, 12, w.averagePace);
            bindOptional(insert, 13, w.elevationGain);
            if (w.isIndoor)
                insert.bind(14, *w.isIndoor ? 1 : 0);
            else
                insert.bind(14);
            bindOptional(insert, 15, w.temperature);
            bindOptional(insert, 16, w.humidity);
            insert.exec();
        }
        transaction.commit();
    }
}
BENCHMARK(BM_HandWrittenInsert)->Unit(benchmark::kMillisecond);

void BM_UpsertBatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Deletes through the second connection, outside the timed part, so that upsertBatch
        // starts from an empty table as the hand-written insert does.
        handConnection().exec("DELETE FROM workouts");
        state.ResumeTiming();
        if (!repository().upsertBatch(rows()))
            state.SkipWithError("the batch failed");
    }
}
BENCHMARK(BM_UpsertBatch)->Unit(benchmark::kMillisecond);

// Queries -------------------------------------------------------------------------------------------------------

/// Reads every column of every row into plain values, as a hand-written loop would.
struct PlainRow
{
    std::string id;
    std::string type;
    // Holds columns 2 to 15 of the select list: startDate lands in numbers[0] and humidity in
    // numbers[13].
    double numbers[14];
};

size_t runByHand(const std::string& sql, const std::function<void(SQLite::Statement&)>& bind)
{
    // The statement is prepared on each call, so the timings include compiling the SQL. An empty
    // bind function is allowed for statements without parameters, as in BM_RecordByHand.
    SQLite::Statement statement(handConnection(), sql);
    if (bind)
        bind(statement);
    size_t count = 0;
    while (statement.executeStep()) {
        PlainRow row;
        row.id = statement.getColumn(0).getString();
        row.type = statement.getColumn(1).getString();
        // A NULL column reads as 0.0, so missing values need no branch here.
        for (int c = 2; c < 16; ++c)
            row.numbers[c - 2] = statement.getColumn(c).getDouble();
        // Keeps the compiler from dropping the column reads, since nothing else uses the row.
        benchmark::DoNotOptimize(row);
        ++count;
    }
    return count;
}

// The column order must match the indexes runByHand reads. The trailing space lets callers append
// a WHERE clause directly.
const std::string columns = "SELECT id, workoutType, startDate, endDate, duration, distance, activeEngery, "
                            "totalEngery, averageHeartRate, maxHeartRate, heartRateSamples, averagePace, "
                            "elevationGain, isIndoor, temperature, humidity FROM workouts ";

QDateTime periodStart()
{
    // Start of the period in full runs; in smoke runs both period benchmarks begin at 2016-01-01
    // instead, since their rows end before 2017.
    return QDateTime(QDate(2017, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime periodEnd()
{
    // With three workouts a day, a full run selects the 365 days of 2017, 1095 rows; a smoke run
    // selects January and February 2016, 60 days and 180 rows.
    return bench::smokeRun() ? QDateTime(QDate(2016, 3, 1), QTime(0, 0), QTimeZone::utc())
                             : QDateTime(QDate(2018, 1, 1), QTime(0, 0), QTimeZone::utc());
}

void BM_PeriodByHand(benchmark::State& state)
{
    fillDatabase();
    const QDateTime from =
        bench::smokeRun() ? QDateTime(QDate(2016, 1, 1), QTime(0, 0), QTimeZone::utc()) : periodStart();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            runByHand(columns + "WHERE startDate >= ?1 AND startDate <= ?2 ORDER BY startDate DESC", [&](auto& s) {
                s.bind(1, double(from.toSecsSinceEpoch()));
                s.bind(2, double(periodEnd().toSecsSinceEpoch()));
            }));
}
BENCHMARK(BM_PeriodByHand)->Unit(benchmark::kMillisecond);

void BM_PeriodQuery(benchmark::State& state)
{
    fillDatabase();
    const QDateTime from =
        bench::smokeRun() ? QDateTime(QDate(2016, 1, 1), QTime(0, 0), QTimeZone::utc()) : periodStart();
    for (auto _ : state)
        benchmark::DoNotOptimize(repository().workouts(from, periodEnd()).size());
}
BENCHMARK(BM_PeriodQuery)->Unit(benchmark::kMillisecond);

void BM_KindByHand(benchmark::State& state)
{
    fillDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            runByHand(columns + "WHERE workoutType = ?1 ORDER BY startDate DESC LIMIT ?2", [](auto& s) {
                // Running is kind 1 of 7, so 1429 of 10,000 rows match, or 72 of 500. The limit
                // lies above either table size and cuts nothing off; BM_KindQuery passes the same
                // number.
                s.bind(1, "Running");
                s.bind(2, 100000);
            }));
}
BENCHMARK(BM_KindByHand)->Unit(benchmark::kMillisecond);

void BM_KindQuery(benchmark::State& state)
{
    fillDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(repository().recentWorkouts(100000, WorkoutType::running).size());
}
BENCHMARK(BM_KindQuery)->Unit(benchmark::kMillisecond);

void BM_RecordByHand(benchmark::State& state)
{
    fillDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(runByHand(columns + "WHERE distance > 0 ORDER BY distance DESC LIMIT 1", {}));
}
BENCHMARK(BM_RecordByHand)->Unit(benchmark::kMicrosecond);

void BM_RecordQuery(benchmark::State& state)
{
    fillDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(repository().longestDistanceWorkout());
}
BENCHMARK(BM_RecordQuery)->Unit(benchmark::kMicrosecond);

WorkoutSearchQuery searchQuery()
{
    // The type is a fragment, not a full kind name: "run" has to find "Running".
    WorkoutSearchQuery query;
    query.activityTypes = {QStringLiteral("run")};
    query.startHour = 5;
    query.endHour = 11;
    query.minDistanceMeters = 3000;
    return query;
}

void BM_SearchByHand(benchmark::State& state)
{
    fillDatabase();
    // The type matches when it contains the term or the term contains it; LIKE ignores ASCII case,
    // so "run" finds "Running". In the second direction the stored type is the pattern, so its own
    // wildcards are escaped, backslashes first, or the ones added for % and _ would be doubled:
    // a_b becomes a\_b.
    for (auto _ : state)
        benchmark::DoNotOptimize(runByHand(
            columns +
                "WHERE distance >= ?1 AND (workoutType LIKE '%' || ?2 || '%' ESCAPE '\\' OR ?3 LIKE '%' || "
                "replace(replace(replace(workoutType, '\\', '\\\\'), '%', '\\%'), '_', '\\_') || '%' ESCAPE '\\') "
                "ORDER BY startDate DESC",
            [](auto& s) {
                s.bind(1, 3000.0);
                s.bind(2, "run");
                s.bind(3, "run");
            }));
}
BENCHMARK(BM_SearchByHand)->Unit(benchmark::kMillisecond);

void BM_SearchQuery(benchmark::State& state)
{
    fillDatabase();
    const WorkoutSearchQuery query = searchQuery();
    for (auto _ : state)
        benchmark::DoNotOptimize(repository().search(query).size());
}
BENCHMARK(BM_SearchQuery)->Unit(benchmark::kMillisecond);

// Import --------------------------------------------------------------------------------------------------------

/// A health store with `importCount()` workouts, each with a route of one point per 5 s and heart rate per 15 s.
QString importStore()
{
    // Built once per process, before any timing, since BM_ImportWithRoutes asks for the path ahead
    // of its loop.
    static const QString path = [] {
        const QString file = scratch().filePath(QStringLiteral("health.sqlite3"));
        auto db = health::HealthDatabase::open(file);
        // Grants every authorisation status in the generated store, before the import comes to
        // read from it.
        db->setEveryStatus(health::AuthorizationStatus::sharingAuthorized);
        health::HealthDatabase::WriteBatch batch;
        const QDateTime first(QDate(2020, 1, 1), QTime(7, 0), QTimeZone::utc());
        for (int i = 0; i < importCount(); ++i) {
            health::Workout w;
            w.uuid = QUuid::createUuid();
            w.activityType = i % 2 ? health::WorkoutActivityType::running : health::WorkoutActivityType::walking;
            w.startDate = first.addDays(i);
            w.endDate = w.startDate.addSecs(1800);
            w.duration = 1800;
            w.sourceRevision.source = {QStringLiteral("Apple Watch"), QStringLiteral("com.apple.health.watch")};
            auto& distance = w.statistics[health::QuantityType::distanceWalkingRunning];
            distance.type = health::QuantityType::distanceWalkingRunning;
            distance.sumQuantity = health::Quantity(health::Unit::meter(), 5000);
            auto& energy = w.statistics[health::QuantityType::activeEnergyBurned];
            energy.type = health::QuantityType::activeEnergyBurned;
            energy.sumQuantity = health::Quantity(health::Unit::kilocalorie(), 300);
            w.metadata.setQuantity(health::MetadataKey::weatherHumidity, health::Quantity(health::Unit::percent(), 60));
            health::HealthDatabase::WriteBatch::Route route;
            route.route.uuid = QUuid::createUuid();
            route.route.startDate = w.startDate;
            route.route.endDate = w.endDate;
            // The workout's uuid ties the route to it, as it does for the heart-rate samples
            // below.
            route.route.workoutUuid = w.uuid;
            route.route.sourceRevision = w.sourceRevision;
            // 1800 / 5 gives 360 points per route, with the latitude rising from 48.15 to
            // 48.16795. In a full run of 1,000 workouts that makes 360,000 points.
            for (int s = 0; s < 1800; s += 5) {
                health::Location l;
                l.latitude = 48.15 + s * 1e-5;
                l.longitude = 11.59;
                l.timestamp = w.startDate.addSecs(s);
                route.locations.push_back(l);
            }
            // 1800 / 15 gives 120 samples per workout. s % 40 runs through 0, 15, 30, 5, 20, 35,
            // 10, 25, so the rates lie between 120 and 155 and repeat every two minutes.
            for (int s = 0; s < 1800; s += 15) {
                health::QuantitySample heart;
                heart.uuid = QUuid::createUuid();
                heart.type = health::QuantityType::heartRate;
                heart.quantity = health::Quantity(health::Unit::countPerMinute(), 120 + s % 40);
                heart.startDate = heart.endDate = w.startDate.addSecs(s);
                heart.sourceRevision = w.sourceRevision;
                heart.workoutUuid = w.uuid;
                batch.quantities.push_back(heart);
            }
            batch.workouts.push_back(w);
            batch.routes.push_back(std::move(route));
        }
        // The whole batch is handed over in one write, after all workouts, routes and samples have
        // been collected.
        db->write(batch);
        return file;
    }();
    return path;
}

void BM_ImportWithRoutes(benchmark::State& state)
{
    const QString path = importStore();
    auto store = health::HealthStore::open(path);
    // A separate directory keeps the imported workouts out of the table the query benchmarks read.
    // workouts refers to store and target and is declared last, so it is destroyed first.
    WorkoutRepository target(scratch().filePath(QStringLiteral("import")));
    DataStoreWorkouts workouts(*store, target, settingsSuite());
    qint64 longestGapMs = 0;
    qint64 totalNs = 0;
    qint64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration imports into an empty repository; clearing it is not timed.
        target.deleteAll();
        state.ResumeTiming();
        // The GUI thread keeps turning while the import runs; the longest pause between two turns is reported.
        bool done = false;
        QElapsedTimer sinceTurn;
        QElapsedTimer whole;
        sinceTurn.start();
        whole.start();
        // The callback writes to a local of this iteration, which the loop below keeps alive by
        // not leaving until done is set.
        workouts.fetchWorkouts([&](std::optional<health::Workout>) { done = true; });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            // restart() returns the milliseconds since the previous turn. The timer started before
            // fetchWorkouts was called, so the first gap includes whatever that call does on this
            // thread. The maximum runs over all iterations.
            longestGapMs = std::max(longestGapMs, sinceTurn.restart());
        }
        totalNs += whole.nsecsElapsed();
        ++runs;
    }
    if (target.count() != importCount())
        state.SkipWithError("not every workout was imported");
    // Nanoseconds divided by runs, by workouts and by 1000 give microseconds per workout: 6 s over
    // 3 runs of 1,000 workouts is 2000 us. The check avoids dividing by zero when no iteration
    // completed.
    if (runs > 0)
        bench::addFigure(QStringLiteral("workout import with routes: time per workout"),
                         double(totalNs) / double(runs) / double(importCount()) / 1000.0, "us");
    bench::addFigure(QStringLiteral("workout import: longest GUI thread pause"), double(longestGapMs), "ms");
    // The import reads each workout's effort on the store's queue, a few hops after it stored the workout, and
    // writes it to the repository: let that finish before the repository goes.
    for (int round = 0; round < 10; ++round) {
        // The empty block makes this thread wait for the store's queue, and processEvents then
        // delivers what was posted back here. The rounds repeat because the work passes between
        // the two several times.
        store->queue().sync([] {});
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ImportWithRoutes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The goals find the benchmarks by name. These carry no suffix, because the benchmarks set neither
// a minimum time, an iteration count nor real time; setting one would change the generated name.
const bool goalsAdded = [] {
    bench::addGoal(QStringLiteral("workouts upsertBatch of 10,000"), QStringLiteral("BM_UpsertBatch"),
                   QStringLiteral("BM_HandWrittenInsert"), 1.5);
    bench::addGoal(QStringLiteral("workouts period query"), QStringLiteral("BM_PeriodQuery"),
                   QStringLiteral("BM_PeriodByHand"), 2.0);
    bench::addGoal(QStringLiteral("workouts kind query"), QStringLiteral("BM_KindQuery"),
                   QStringLiteral("BM_KindByHand"), 2.0);
    bench::addGoal(QStringLiteral("workouts record query"), QStringLiteral("BM_RecordQuery"),
                   QStringLiteral("BM_RecordByHand"), 2.0);
    bench::addGoal(QStringLiteral("workouts search query"), QStringLiteral("BM_SearchQuery"),
                   QStringLiteral("BM_SearchByHand"), 2.0);
    return true;
}();

} // namespace
