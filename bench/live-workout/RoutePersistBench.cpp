// Persisting a route batch of a long outdoor workout: the last batch of three hours (one fix a second, one fix a
// batch, as the location service delivers them) against the first batch of the same workout, in the same run.
// Each measured batch is written and waited for on disk.
#include "bench/support/Bench.h"

#include "app/live-workout/manager/WorkoutRouteStore.h"
#include "platform/core/DataDirectory.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace vexlo;

namespace {

/// Three hours at one fix a second; a small workout when CI only checks that the benchmark runs.
int pointsBeforeLastBatch()
{
    return bench::smokeRun() ? 600 - 1 : 3 * 3600 - 1;
}

WorkoutSessionLocation fixAt(int second)
{
    const QDateTime start(QDate(2026, 5, 4), QTime(7, 0), QTimeZone::utc());
    return {52.52 + second * 1e-5, 13.40 + second * 1e-5, 34 + (second % 20) * 0.5, 4.5, 3, 90, 2.8,
            start.addSecs(second)};
}

WorkoutRouteStore& store()
{
    static auto* instance = new WorkoutRouteStore;
    return *instance;
}

void BM_routePersist_FirstBatch(benchmark::State& state)
{
    WorkoutRouteStore& routes = store();
    const QList<WorkoutSessionLocation> batch{fixAt(0)};
    for (auto _ : state) {
        state.PauseTiming();
        // A workout starts on an empty route: the file is gone.
        QFile::remove(routes.path());
        state.ResumeTiming();
        routes.append(batch);
        routes.waitForPendingWrites();
    }
}
BENCHMARK(BM_routePersist_FirstBatch)->UseRealTime();

void BM_routePersist_LastBatch(benchmark::State& state)
{
    WorkoutRouteStore& routes = store();
    QFile::remove(routes.path());
    QList<WorkoutSessionLocation> earlier;
    for (int second = 0; second < pointsBeforeLastBatch(); ++second)
        earlier.append(fixAt(second));
    routes.append(earlier);
    routes.waitForPendingWrites();
    const qint64 sizeBefore = QFile(routes.path()).size();
    const QList<WorkoutSessionLocation> batch{fixAt(pointsBeforeLastBatch())};
    for (auto _ : state) {
        state.PauseTiming();
        // Every run persists the same last batch onto the same three hours.
        QFile::resize(routes.path(), sizeBefore);
        state.ResumeTiming();
        routes.append(batch);
        routes.waitForPendingWrites();
    }
    if (WorkoutRouteStore::read(routes.path()).size() != pointsBeforeLastBatch() + 1)
        state.SkipWithError("the route does not hold the whole workout");
}
BENCHMARK(BM_routePersist_LastBatch)->UseRealTime();

const bool goals = [] {
    bench::addGoal(QStringLiteral("live-workout route persist"), QStringLiteral("BM_routePersist_LastBatch/real_time"),
                   QStringLiteral("BM_routePersist_FirstBatch/real_time"), 2.0);
    return true;
}();

} // namespace
