// The missing-day fetch against a hand-written SQL day sum over the same rows.
#include "BenchFixtures.h"

#include "app/steps/DataStore.h"
#include "platform/health/HealthStore.h"
#include "tests/support/NoStoreServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <future>

using namespace vexlo;

namespace {

// At 300 s a sample, a day holds 288 of them: 8,640 in a smoke run of 30 days, 1,051,200 in a full
// run of 3,650.
constexpr qint64 sampleSeconds = 300;
// The one "now" of this benchmark: the installed clock, the end of the samples and the range of
// the hand-written query all derive from it, so both sides work on the same days.
const QDateTime benchNow(QDate(2025, 6, 30), QTime(18, 0), QTimeZone::utc());

/// A health store and a plain SQLite table holding the same five-minute step samples.
struct Fixture
{
    // Declared first and so destroyed last, after the members below have closed the databases that
    // lie in it.
    QTemporaryDir dir;
    std::unique_ptr<health::HealthStore> store;
    std::unique_ptr<SQLite::Database> plain;
    std::unique_ptr<DataStore> dataStore;

    Fixture()
    {
        Clock::install(std::make_shared<FixedClock>(benchNow));
        store = health::HealthStore::open(dir.filePath(QStringLiteral("health.sqlite3")));
        const health::TypeSet types{health::ObjectType::stepCount, health::ObjectType::distanceWalkingRunning,
                                    health::ObjectType::activeEnergyBurned, health::ObjectType::flightsClimbed};
        // The wait blocks this thread without running its event loop, so the answer must come from
        // elsewhere or at once. It also keeps `granted` alive for the callback, which holds it by
        // reference.
        std::promise<bool> granted;
        store->requestAuthorization(types, types, [&](bool ok, auto) { granted.set_value(ok); });
        granted.get_future().get();

        plain = std::make_unique<SQLite::Database>(dir.filePath(QStringLiteral("plain.sqlite3")).toStdString(),
                                                   SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        plain->exec("PRAGMA journal_mode=WAL");
        plain->exec("CREATE TABLE samples (start_ms INTEGER NOT NULL, value REAL NOT NULL)");
        plain->exec("CREATE INDEX samples_start ON samples(start_ms)");

        const QDateTime first = benchNow.addDays(-bench::benchDayCount());
        const qint64 count = first.secsTo(benchNow) / sampleSeconds;
        std::vector<health::Sample> batch;
        // One transaction around all inserts; otherwise SQLite would commit each row by itself.
        SQLite::Transaction transaction(*plain);
        SQLite::Statement insert(*plain, "INSERT INTO samples (start_ms, value) VALUES (?, ?)");
        for (qint64 i = 0; i < count; ++i) {
            health::QuantitySample sample;
            sample.uuid = QUuid::createUuid();
            sample.type = health::QuantityType::stepCount;
            // Whole numbers from 0 to 119 in a fixed cycle of 120 (0, 37, 74, 111, 28, ...), the
            // same in both stores and on each run.
            const double steps = static_cast<double>((i * 37) % 120);
            sample.quantity = health::Quantity(health::Unit::count(), steps);
            sample.startDate = first.addSecs(i * sampleSeconds);
            sample.endDate = sample.startDate.addSecs(sampleSeconds);
            insert.bind(1, static_cast<int64_t>(sample.startDate.toMSecsSinceEpoch()));
            insert.bind(2, steps);
            insert.exec();
            insert.reset();
            batch.push_back(std::move(sample));
            // Full batches of 20,000, then the rest with the last sample: a full run saves 52 full
            // batches and one of 11,200, a smoke run a single one of 8,640.
            if (batch.size() == 20000 || i == count - 1) {
                std::promise<bool> saved;
                store->save(std::move(batch), [&](bool ok, auto) { saved.set_value(ok); });
                saved.get_future().get();
                // A moved-from vector may hold anything, so it is emptied before it is filled
                // again.
                batch.clear();
            }
        }
        transaction.commit();
        dataStore = std::make_unique<DataStore>(*store, test::noStepStoreServices());
    }

    // Blocks until the fetch reports back, running this thread's events meanwhile. `done` is a
    // plain bool on this stack, so the callback has to run on this thread and the loop must not be
    // left before it has.
    void fetch(int days)
    {
        bool done = false;
        dataStore->fetchMissingRecords(days, [&] { done = true; });
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!done)
                QThread::yieldCurrentThread();
        }
    }
};

// Built on first use, which is after `main` has made the application, and then shared: days stored
// by one run are still there for the next.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_MissingDayFetch(benchmark::State& state)
{
    Fixture& f = fixture();
    const int days = static_cast<int>(state.range(0));
    f.fetch(days); // the days are stored from now on: each run compares them with the health store
    for (auto _ : state)
        f.fetch(days);
}
BENCHMARK(BM_MissingDayFetch)->Arg(14)->Arg(365)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HandWrittenDaySum(benchmark::State& state)
{
    Fixture& f = fixture();
    const int days = static_cast<int>(state.range(0));
    // From midnight UTC `days` back up to the midnight after `benchNow`, exclusive: 14 gives 16
    // June to 1 July, which is 15 day sums, today's included.
    const QDateTime start = QDateTime(benchNow.date().addDays(-days), QTime(0, 0), QTimeZone::utc());
    const QDateTime end = QDateTime(benchNow.date().addDays(1), QTime(0, 0), QTimeZone::utc());
    // Integer division by the milliseconds of a day numbers the days in UTC, and the index on
    // `start_ms` serves the range.
    SQLite::Statement query(*f.plain, "SELECT start_ms / 86400000 AS day, SUM(value) FROM samples "
                                      "WHERE start_ms >= ? AND start_ms < ? GROUP BY day ORDER BY day");
    for (auto _ : state) {
        query.bind(1, static_cast<int64_t>(start.toMSecsSinceEpoch()));
        query.bind(2, static_cast<int64_t>(end.toMSecsSinceEpoch()));
        double total = 0;
        while (query.executeStep())
            total += query.getColumn(1).getDouble();
        query.reset();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_HandWrittenDaySum)->Arg(14)->Arg(365)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs before `main`, so that the goals are known when the run ends. The names must be spelled as
// Google Benchmark prints them, with the argument and the `/real_time` that `UseRealTime()` adds;
// a name that matches no run is reported as "not run".
const bool goalsAdded = [] {
    bench::addGoal(QStringLiteral("missing-day fetch, 14 days of ten years"),
                   QStringLiteral("BM_MissingDayFetch/14/real_time"),
                   QStringLiteral("BM_HandWrittenDaySum/14/real_time"), 1.5);
    bench::addGoal(QStringLiteral("missing-day fetch, 365 days of ten years"),
                   QStringLiteral("BM_MissingDayFetch/365/real_time"),
                   QStringLiteral("BM_HandWrittenDaySum/365/real_time"), 1.0);
    return true;
}();

} // namespace
