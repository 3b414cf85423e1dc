// Cold start of `vexlo` to its first rendered frame, against a bare Qt Quick window of the same size showing one
// text, started the same way in the same run: once for a person who finished onboarding, once for a newcomer, whose
// first frame is the onboarding's first screen. Both are child processes on one X display (an Xvfb of the
// benchmark's own when none is set); the app starts over a health store holding two years, the workouts of them
// and the step days a first run stored. Then the resident memory of a start, and of a session driven by links.
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/shell/AppUnderBench.h"
#include "bench/support/Bench.h"

#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace vexlo;

namespace {

using bench::DrivenApp;
using bench::StartupWorld;
using bench::Statm;

int iterations()
{
    return bench::smokeRun() ? 1 : 10;
}

/// `newcomer`: each start on a data directory of its own that no run has touched.
void measure(benchmark::State& state, const QString& program, const QStringList& arguments, const QByteArray& line,
             bool newcomer = false)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        QProcessEnvironment environment = StartupWorld::get().environment;
        QTemporaryDir fresh;
        if (newcomer)
            environment.insert(QStringLiteral("VEXLO_DATA_DIR"), fresh.path());
        const double seconds = bench::secondsToLine(program, arguments, line, environment);
        if (seconds < 0) {
            state.SkipWithError(("no first frame from " + program).toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

/// The memory budgets of a start and of a session, in megabytes.
constexpr double freshStartBudget = 150;
constexpr double sessionGrowthBudget = 20;

/// What the session of the last memory run added after its first round, in megabytes (at least a trace, as a
/// benchmark's time must be positive).
double& sessionGrowth()
{
    static double megabytes = -1;
    return megabytes;
}

/// What one run of the app used: after its first frame had settled, after the first round of the session, and at
/// its end.
struct MemoryRun
{
    double fresh = -1;
    double freshShared = -1;
    double firstRound = -1;
    double end = -1;
    double endShared = -1;
    QString error;
};

/// How long the app is left alone before its memory is read after a round.
constexpr int idleMs = 1500;

/// A start on the stored years, then a session in rounds: each opens the workout tab and the leaderboard on the
/// home tab, and the first 20 open and close a workout's detail before them; 25 rounds switch tabs 50 times.
MemoryRun measureMemory(const QProcessEnvironment& environment, int rounds)
{
    MemoryRun run;
    QList<QUuid> workouts;
    {
        WorkoutRepository repository(WorkoutRepository::sharedContainer());
        for (const int year : repository.availableYears()) {
            for (const auto& workout : repository.workoutsInYear(year))
                workouts.append(workout.id);
        }
    }
    if (workouts.isEmpty()) {
        run.error = QStringLiteral("no workout is stored");
        return run;
    }
    DrivenApp app(environment);
    if (!app.waitForFirstFrame()) {
        run.error = QStringLiteral("the app showed no first frame");
        return run;
    }
    QTest::qWait(3000); // what starts after the first frame (the sync, the tabs' data) has run
    run.fresh = app.resident();
    run.freshShared = app.resident(Statm::shared);
    for (int round = 0; round < rounds; ++round) {
        // The detail and the leaderboard sheet are closed as a person closes them, when xdotool is there.
        bool handled = true;
        if (round < 20) {
            handled = app.open(bench::detailLink(workouts[round % workouts.size()]), 800);
            app.pressEscape();
        }
        handled = handled && app.open(QStringLiteral("vexlo://open?screen=WORKOUT")) &&
                  app.open(QStringLiteral("vexlo://open?screen=TRODBOARD"));
        app.pressEscape();
        if (!handled) {
            run.error = QStringLiteral("the app did not take the links of round %1").arg(round + 1);
            return run;
        }
        // Read once the app is idle again, as a person pauses: the closing screen has slid away and the app has
        // handed back what it freed; read at once, the figure would catch the close half done.
        if (round == 0) {
            QTest::qWait(idleMs);
            run.firstRound = app.resident();
        }
    }
    QTest::qWait(idleMs);
    run.end = app.resident();
    run.endShared = app.resident(Statm::shared);
    return run;
}

void BM_ResidentMemory(benchmark::State& state)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    const int rounds = bench::smokeRun() ? 2 : 25;
    for (auto _ : state) {
        const MemoryRun run = measureMemory(StartupWorld::get().environment, rounds);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        bench::addFigure(QStringLiteral("shell resident memory after the start"), run.fresh, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after the start in shared file pages (libraries)"),
                         run.freshShared, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after the first round"), run.firstRound,
                         QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after %1 rounds").arg(rounds), run.end,
                         QStringLiteral("MB"));
        // Far below the start's, it says the system took file pages back meanwhile: a machine short of memory.
        bench::addFigure(QStringLiteral("shell resident memory after %1 rounds in shared file pages").arg(rounds),
                         run.endShared, QStringLiteral("MB"));
        // A goal is a ratio of two benchmarks' times: the megabytes stand in as milliseconds, against budgets
        // reported the same way.
        state.SetIterationTime(run.fresh / 1000.0);
        sessionGrowth() = std::max(run.end - run.firstRound, 0.001);
    }
}

/// Reports `megabytes` as the time of each iteration; skipped while it is unknown.
void reportMegabytes(benchmark::State& state, double megabytes)
{
    for (auto _ : state) {
        if (megabytes <= 0) {
            state.SkipWithError("the memory run did not finish");
            return;
        }
        state.SetIterationTime(megabytes / 1000.0);
    }
}

void BM_SessionGrowth(benchmark::State& state)
{
    reportMegabytes(state, sessionGrowth());
}

void BM_FreshStartBudget(benchmark::State& state)
{
    reportMegabytes(state, freshStartBudget);
}

void BM_SessionGrowthBudget(benchmark::State& state)
{
    reportMegabytes(state, sessionGrowthBudget);
}

void BM_BareQuickWindowFirstFrame(benchmark::State& state)
{
    measure(state, QStringLiteral(VEXLO_BARE_WINDOW), {}, "[Bare] first frame");
}

void BM_VexloFirstFrame(benchmark::State& state)
{
    measure(state, bench::vexloProgram(), {QStringLiteral("--exit-after-first-frame")}, "[Shell] first frame");
}

void BM_OnboardingFirstFrame(benchmark::State& state)
{
    measure(state, bench::vexloProgram(), {QStringLiteral("--exit-after-first-frame")}, "[Shell] first frame", true);
}

const bool registered = [] {
    const int n = iterations();
    benchmark::RegisterBenchmark("BM_BareQuickWindowFirstFrame", BM_BareQuickWindowFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_VexloFirstFrame", BM_VexloFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OnboardingFirstFrame", BM_OnboardingFirstFrame)
        ->Iterations(n)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Memory after the start-up runs, which it must not slow; one run, as it takes a minute.
    for (const auto& [name, function] :
         {std::pair{"BM_ResidentMemory", &BM_ResidentMemory}, std::pair{"BM_SessionGrowth", &BM_SessionGrowth},
          std::pair{"BM_FreshStartBudget", &BM_FreshStartBudget},
          std::pair{"BM_SessionGrowthBudget", &BM_SessionGrowthBudget}})
        benchmark::RegisterBenchmark(name, function)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    const QString suffix = QStringLiteral("/iterations:%1/manual_time").arg(n);
    const QString once = QStringLiteral("/iterations:1/manual_time");
    bench::addGoal(QStringLiteral("shell resident memory after a start vs 150 MB"),
                   QStringLiteral("BM_ResidentMemory") + once, QStringLiteral("BM_FreshStartBudget") + once, 1.0);
    bench::addGoal(QStringLiteral("shell resident memory a session adds after its first round vs 20 MB"),
                   QStringLiteral("BM_SessionGrowth") + once, QStringLiteral("BM_SessionGrowthBudget") + once, 1.0);
    bench::addGoal(QStringLiteral("shell cold start to first frame"), QStringLiteral("BM_VexloFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.3);
    bench::addGoal(QStringLiteral("onboarding's first screen to first frame"),
                   QStringLiteral("BM_OnboardingFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.5);
    return true;
}();

} // namespace
