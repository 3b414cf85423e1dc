// Seeding the simulated history (how long, and how soon the first screen's days are there), and the health
// store's day sums against a hand-written SQL sum over a store of ten years of 5-minute samples.

#include "bench/support/Bench.h"
#include "platform/core/Clock.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <future>

using namespace vexlo;
using namespace vexlo::health;

namespace {

/// The store's bytes on disk once it is closed (its file and any write-ahead log left beside it), over every
/// sample it holds: quantity samples, workouts and each location of a workout route.
bool measureStoreSize(const QString& path, benchmark::State& state)
{
    qint64 samples = 0;
    try {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        for (const char* count : {"SELECT COUNT(*) FROM quantity_samples", "SELECT COUNT(*) FROM workouts",
                                  "SELECT COALESCE(SUM(point_count), 0) FROM workout_routes"})
            samples += db.execAndGet(count).getInt64();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return false;
    }
    // An empty store has to stop here, because the sample count is the divisor of the limit figure
    // below.
    if (samples == 0) {
        state.SkipWithError("the seeded store holds no sample");
        return false;
    }
    // Counted after the read above has closed again, so no log of its own is in the figure.
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    bench::addFigure(QStringLiteral("health store, two years: samples"), double(samples), QStringLiteral("samples"));
    // The figure is an average: 2,000,000 bytes over 40,000 samples would be 50 bytes a sample,
    // against the limit of 100.
    bench::addLimit(QStringLiteral("health store on disk, two years of simulated data"), double(bytes) / samples,
                    QStringLiteral("bytes a sample"), 100);
    return true;
}

void BM_HealthSeedTwoYears(benchmark::State& state)
{
    const int days = bench::smokeRun() ? 5 : 730;
    double firstScreen = 0;
    double total = 0;
    for (auto _ : state) {
        // A fresh directory for each pass, so the seed starts without a database file. It is
        // removed when the pass ends, which is why the size has to be measured inside the loop.
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/health.sqlite3");
        QElapsedTimer timer;
        timer.start();
        QString error;
        // The callback stores the seconds since the timer started, on the same timer as the full
        // seed, so the two figures can be divided. It captures locals by reference and firstScreen
        // stays 0 if it is not called.
        if (!seedHistory(path, days, &error, [&] { firstScreen = double(timer.nsecsElapsed()) / 1e9; })) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // Read before the store is measured, so counting the rows is not part of the seeding time.
        total = double(timer.nsecsElapsed()) / 1e9;
        if (!measureStoreSize(path, state))
            return;
    }
    bench::addFigure(QStringLiteral("health seed %1 days").arg(days), total, QStringLiteral("s"));
    // The label names the days really covered: a 5-day smoke run cannot claim more than 5,
    // whatever firstScreenDays is.
    bench::addFigure(QStringLiteral("health seed first screen (%1 days)").arg(std::min(days, firstScreenDays)),
                     firstScreen * 1000, QStringLiteral("ms"));
    bench::addFigure(QStringLiteral("health seed first screen / full seed"), total > 0 ? firstScreen / total : 0,
                     QStringLiteral("ratio"));
}
BENCHMARK(BM_HealthSeedTwoYears)->Iterations(1)->Unit(benchmark::kMillisecond);

/// A store holding years of 5-minute step samples, made once.
struct TenYears
{
    // Declared first and therefore destroyed last: the store and the SQL connection below are gone
    // before the directory with their file is deleted.
    QTemporaryDir dir;
    QString path;
    QDateTime end; // midnight after the last day
    std::unique_ptr<HealthStore> store;
    std::unique_ptr<SQLite::Database> sql;

    TenYears()
    {
        path = dir.path() + QStringLiteral("/health.sqlite3");
        // Even the short smoke run has more days than the 365 that the longest query below asks
        // for.
        const int days = bench::smokeRun() ? 400 : 3650;
        // A fixed UTC midnight, so the data does not depend on the day of the run and each day
        // starts at a whole multiple of 86,400,000 ms, which the SQL day division relies on.
        end = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
        auto db = HealthDatabase::open(path);
        TypeSet all;
        for (auto type : allObjectTypes())
            all.insert(type);
        db->setReadStatus(all, AuthorizationStatus::sharingAuthorized);
        const SourceRevision source{{QStringLiteral("Bench"), QStringLiteral("com.example.bench")}, {}, {}, {}};
        // A fixed seed and wrapping unsigned arithmetic give the same step counts on each run. The
        // remainder by 90 keeps a sample between 0 and 89 steps.
        quint32 noise = 12345;
        // Days are counted back from the end and written in batches of up to 100, which is 28,800
        // samples held in memory at once. With 3650 days the last batch starts at day 50 and stops
        // at day 1, since the lower bound is held at 0.
        for (int day = days; day > 0; day -= 100) {
            HealthDatabase::WriteBatch batch;
            for (int d = day; d > std::max(0, day - 100); --d) {
                // Day 1 is the last day before the end, 2025-12-31. The cast is needed because
                // 3650 days in milliseconds do not fit in 32 bits.
                const qint64 dayStart = end.toMSecsSinceEpoch() - qint64(d) * 86'400'000;
                // 288 buckets of 300 seconds fill 24 hours, so the last sample of a day ends
                // exactly at the next midnight.
                for (int bucket = 0; bucket < 288; ++bucket) {
                    noise = noise * 1664525u + 1013904223u;
                    QuantitySample sample;
                    sample.uuid = QUuid::createUuid();
                    sample.type = QuantityType::stepCount;
                    sample.quantity = Quantity(Unit::count(), double(noise % 90));
                    sample.startDate = QDateTime::fromMSecsSinceEpoch(dayStart + bucket * 300'000, QTimeZone::utc());
                    sample.endDate = sample.startDate.addSecs(300);
                    sample.sourceRevision = source;
                    batch.quantities.push_back(std::move(sample));
                }
            }
            db->write(batch);
        }
        store = HealthStore::open(path);
        sql = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY);
    }

    static TenYears& shared()
    {
        // Built on the first call and kept for the whole process. Both benchmarks call this ahead
        // of their timed loops, so filling the store is not measured, and repeated runs do not
        // fill it again.
        static TenYears data;
        return data;
    }
};

void BM_StoreDaySums(benchmark::State& state)
{
    auto& data = TenYears::shared();
    // The calendar has to cut days at UTC midnight, as the hand-written SQL does, or the two would
    // add up different buckets.
    Calendar::pinForTesting(CalendarSettings{QTimeZone::utc(), QLocale::c(), Qt::Monday});
    // With an argument of 14 this is 2025-12-18 00:00, which makes 14 whole days up to the
    // exclusive end.
    const QDateTime from = data.end.addDays(-state.range(0));
    double total = 0;
    for (auto _ : state) {
        // Turns the handler's answer into a blocking wait. The handler captures this promise by
        // reference, which holds because the pass does not end before get() has returned.
        std::promise<double> done;
        auto query = std::make_shared<StatisticsCollectionQuery>(
            QuantityType::stepCount, Predicate::samples(from, data.end, Predicate::strictStartDate), cumulativeSum,
            from, DateComponents::days(1));
        query->initialResultsHandler = [&](std::optional<StatisticsCollection> collection, std::optional<HealthError>) {
            double sum = 0;
            if (collection) {
                collection->enumerateStatistics(from, data.end, [&](const Statistics& s, bool&) {
                    if (s.sumQuantity)
                        sum += s.sumQuantity->doubleValue(Unit::count());
                });
            }
            // Set even when no collection came, with a sum of 0, so that the waiting thread is
            // released in that case too.
            done.set_value(sum);
        };
        data.store->execute(query);
        total = done.get_future().get();
        benchmark::DoNotOptimize(total);
    }
    state.counters["steps"] = total;
}

void BM_SqlDaySums(benchmark::State& state)
{
    auto& data = TenYears::shared();
    const qint64 from = data.end.addDays(-state.range(0)).toMSecsSinceEpoch();
    // Integer division turns a start time into its UTC day number: any moment of 2025-12-31 gives
    // 20453. The statement is prepared once outside the loop, so only binding and stepping are
    // timed.
    SQLite::Statement query(*data.sql, "SELECT start_ms / 86400000 AS day, SUM(value) FROM quantity_samples "
                                       "WHERE type = 1 AND start_ms >= ?1 AND start_ms < ?2 GROUP BY day");
    double total = 0;
    for (auto _ : state) {
        query.bind(1, static_cast<int64_t>(from));
        query.bind(2, static_cast<int64_t>(data.end.toMSecsSinceEpoch()));
        // Cleared for each pass, so the counter shows the sum of one query and can be read against
        // the store's counter of the same name.
        total = 0;
        while (query.executeStep())
            total += query.getColumn(1).getDouble();
        // A stepped statement has to be reset before SQLite accepts new bindings on the next pass.
        query.reset();
        benchmark::DoNotOptimize(total);
    }
    state.counters["steps"] = total;
}

// Each argument becomes part of the benchmark's name, as in BM_StoreDaySums/14. The goals below
// refer to these names as strings, so changing an argument means changing them too.
BENCHMARK(BM_StoreDaySums)->Arg(14)->Arg(365)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqlDaySums)->Arg(14)->Arg(365)->Unit(benchmark::kMicrosecond);

const bool goals = [] {
    bench::addGoal(QStringLiteral("health store day sums, 14 days"), QStringLiteral("BM_StoreDaySums/14"),
                   QStringLiteral("BM_SqlDaySums/14"), 2.0);
    bench::addGoal(QStringLiteral("health store day sums, 365 days"), QStringLiteral("BM_StoreDaySums/365"),
                   QStringLiteral("BM_SqlDaySums/365"), 2.0);
    return true;
}();

} // namespace
