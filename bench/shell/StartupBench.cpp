// Cold start of `vexlo` to its first rendered frame, against a static copy of that same first frame (its texts,
// fonts, boxes and pictures in their places, no logic: `vexlo --dump-first-frame` writes it from the seeded
// returning person's start at the beginning of the run) and against a bare Qt Quick window of the same size showing
// one text, each started the same way in the same run: once for a person who finished onboarding, once for a
// newcomer, whose first frame is the onboarding's first screen, and once each over 3,000 and 30,000 stored
// workouts. All are child processes on one X display (an Xvfb of the benchmark's own when none is set); the app
// starts over a health store holding two years, the workouts of them and the step days a first run stored. Then
// the anonymous memory of the app and of the copy 3 s after their first frames, and the resident memory of a start
// (a session's is bench_shell_session's).
#include "app/shell/selftest/ProcessMemory.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "bench/shell/AppUnderBench.h"
#include "bench/support/Bench.h"
#include "platform/core/DataDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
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

/// The bare window's mean start in seconds, once measured, for the figure the app's start is held to beside it.
double bareWindowSeconds = -1;

/// Times `program` to `line`, each start from `environment`, and returns the mean seconds (negative when a start
/// failed); `newcomer`: each on a data directory of its own that no run has touched.
double measure(benchmark::State& state, const QString& program, const QStringList& arguments, const QByteArray& line,
               const QProcessEnvironment& environment, bool newcomer = false)
{
    double total = 0;
    for (auto _ : state) {
        QProcessEnvironment started = environment;
        QTemporaryDir fresh;
        if (newcomer)
            started.insert(QStringLiteral("VEXLO_DATA_DIR"), fresh.path());
        const double seconds = bench::secondsToLine(program, arguments, line, started);
        if (seconds < 0) {
            state.SkipWithError(("no first frame from " + program).toStdString().c_str());
            return -1;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    return total / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

/// False, with the world's error on `state`, when the seeded returning person is not there.
bool worldReady(benchmark::State& state)
{
    if (StartupWorld::get().error.isEmpty())
        return true;
    state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
    return false;
}

/// The static copy of the returning person's first frame, written once by the app itself.
struct StaticCopy
{
    QTemporaryDir dir;
    QString error;

    StaticCopy()
    {
        if (!StartupWorld::get().error.isEmpty()) {
            error = StartupWorld::get().error;
            return;
        }
        QProcess app;
        app.setProcessEnvironment(StartupWorld::get().environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(bench::vexloProgram(), {QStringLiteral("--dump-first-frame"), dir.path()});
        const bool ended = app.waitForFinished(60000);
        if (!ended)
            app.kill();
        if (!ended || app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0 ||
            !QFile::exists(dir.filePath(QStringLiteral("FirstFrame.qml"))))
            error = QStringLiteral("the app wrote no copy of its first frame: %1")
                        .arg(QString::fromUtf8(app.readAll().right(600)));
    }

    static StaticCopy& get()
    {
        static StaticCopy copy;
        return copy;
    }
};

/// The workouts of the larger and the smaller history.
int manyWorkouts()
{
    return bench::smokeRun() ? 3000 : 30000;
}

int fewWorkouts()
{
    return bench::smokeRun() ? 300 : 3000;
}

/// Copies the directory tree at `from` to `to`; false when a file could not be copied.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

/// The seeded returning person's data, copied, with stored workouts made up to `count`: one every so often over
/// the same ten years, whatever the count, of the kinds a person records.
struct HistoryOf
{
    // In the build tree: the copies are a hundred megabytes or more.
    QTemporaryDir dir{bench::buildDirectory() + QStringLiteral("/bench-shell-history-XXXXXX")};
    QProcessEnvironment environment;
    QString error;

    explicit HistoryOf(int count)
    {
        if (!StartupWorld::get().error.isEmpty()) {
            error = StartupWorld::get().error;
            return;
        }
        const QString root = DataDirectory::root();
        if (!copyTree(root, dir.path())) {
            error = QStringLiteral("the seeded data could not be copied to %1").arg(dir.path());
            return;
        }
        const QString container =
            QDir(dir.path()).filePath(QDir(root).relativeFilePath(DataDirectory::appGroupContainer()));
        WorkoutRepository repository(container);
        const int stored = int(repository.count());
        static const char* const kinds[] = {"Walking", "Running", "Cycling", "Hiking", "Yoga", "HIIT"};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const qint64 span = 10LL * 365 * 24 * 3600;
        QList<WorkoutData> added;
        for (int i = 0; i < count - stored; ++i) {
            WorkoutData workout;
            workout.id = QUuid::createUuid();
            workout.workoutType = QString::fromLatin1(kinds[i % 6]);
            workout.startDate = now.addSecs(-span * (i + 1) / std::max(count - stored, 1));
            workout.duration = 1800 + (i % 5) * 600;
            workout.endDate = workout.startDate.addSecs(qint64(workout.duration));
            workout.distance = 1500 + (i % 9) * 900;
            workout.activeEngery = 120 + i % 400;
            workout.isIndoor = i % 7 == 0;
            added.append(workout);
        }
        if (!repository.upsertBatch(added) || repository.count() != std::max(count, stored)) {
            error = QStringLiteral("%1 workouts could not be stored").arg(count);
            return;
        }
        environment = StartupWorld::get().environment;
        environment.insert(QStringLiteral("VEXLO_DATA_DIR"), dir.path());
    }
};

/// What one start of the app held resident once its first frame had settled, and the part of that in shared file
/// pages. A session's memory is bench_shell_session's.
struct MemoryRun
{
    double fresh = -1;
    double freshShared = -1;
    QString error;
};

MemoryRun measureMemory(const QProcessEnvironment& environment)
{
    MemoryRun run;
    DrivenApp app(environment);
    if (!app.waitForFirstFrame()) {
        run.error = QStringLiteral("the app showed no first frame");
        return run;
    }
    QTest::qWait(3000); // what starts after the first frame (the sync, the tabs' data) has run
    run.fresh = app.resident();
    run.freshShared = app.resident(Statm::shared);
    return run;
}

void BM_ResidentMemory(benchmark::State& state)
{
    if (!StartupWorld::get().error.isEmpty()) {
        state.SkipWithError(StartupWorld::get().error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const MemoryRun run = measureMemory(StartupWorld::get().environment);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        bench::addFigure(QStringLiteral("shell resident memory after the start"), run.fresh, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("shell resident memory after the start in shared file pages (libraries)"),
                         run.freshShared, QStringLiteral("MB"));
        // The megabytes stand in as milliseconds: a benchmark's time must be positive.
        state.SetIterationTime(run.fresh / 1000.0);
    }
}

void BM_BareQuickWindowFirstFrame(benchmark::State& state)
{
    if (worldReady(state))
        bareWindowSeconds = measure(state, QStringLiteral(VEXLO_BARE_WINDOW), {}, "[Bare] first frame",
                                    StartupWorld::get().environment);
}

void BM_StaticCopyFirstFrame(benchmark::State& state)
{
    if (!StaticCopy::get().error.isEmpty()) {
        state.SkipWithError(StaticCopy::get().error.toStdString().c_str());
        return;
    }
    measure(state, QStringLiteral(VEXLO_STATIC_COPY), {StaticCopy::get().dir.path()}, "[Copy] first frame",
            StartupWorld::get().environment);
}

void BM_VexloFirstFrame(benchmark::State& state)
{
    if (!worldReady(state))
        return;
    const double seconds = measure(state, bench::vexloProgram(), {QStringLiteral("--exit-after-first-frame")},
                                   "[Shell] first frame", StartupWorld::get().environment);
    // Reported, not judged: the static copy is the start's limit.
    if (seconds > 0 && bareWindowSeconds > 0)
        bench::addFigure(QStringLiteral("shell cold start to first frame vs the bare window"),
                         seconds / bareWindowSeconds, QStringLiteral("x"));
}

void BM_OnboardingFirstFrame(benchmark::State& state)
{
    if (worldReady(state))
        measure(state, bench::vexloProgram(), {QStringLiteral("--exit-after-first-frame")}, "[Shell] first frame",
                StartupWorld::get().environment, true);
}

/// The returning person's start over `count` stored workouts.
void measureHistory(benchmark::State& state, int count)
{
    static std::map<int, std::unique_ptr<HistoryOf>> histories;
    auto& history = histories[count];
    if (!history)
        history = std::make_unique<HistoryOf>(count);
    if (!history->error.isEmpty()) {
        state.SkipWithError(history->error.toStdString().c_str());
        return;
    }
    measure(state, bench::vexloProgram(), {QStringLiteral("--exit-after-first-frame")}, "[Shell] first frame",
            history->environment);
}

void BM_VexloFirstFrameManyWorkouts(benchmark::State& state)
{
    measureHistory(state, manyWorkouts());
}

void BM_VexloFirstFrameFewWorkouts(benchmark::State& state)
{
    measureHistory(state, fewWorkouts());
}

/// What a process holds 3 s after its first frame: anonymous and file-backed resident memory, in megabytes.
struct Settled
{
    double anonymous = -1;
    double file = -1;
    QString error;
};

/// Starts `program`, waits for its first-frame `line` and 3 s more (what starts after the first frame has run:
/// the sync, the tabs' data), reads its memory and ends it.
Settled memoryAfterFirstFrame(const QString& program, const QStringList& arguments, const QByteArray& line)
{
    Settled settled;
    QProcess process;
    process.setProcessEnvironment(StartupWorld::get().environment);
    process.start(program, arguments);
    QByteArray output;
    const bool framed = QTest::qWaitFor(
        [&] {
            output += process.readAllStandardOutput();
            return output.contains(line) || process.state() == QProcess::NotRunning;
        },
        30000);
    if (framed && process.state() == QProcess::Running) {
        QTest::qWait(3000);
        const ResidentMemory memory = residentMemoryOf(process.processId());
        if (memory.isKnown()) {
            settled.anonymous = memory.anonymousMb();
            settled.file = memory.fileMb();
        }
    }
    if (settled.anonymous <= 0 || settled.file <= 0)
        settled.error = QStringLiteral("no memory read from %1").arg(program);
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    return settled;
}

/// Reports the anonymous memory as the iteration's time (megabytes as milliseconds, for the goal's ratio), both
/// figures beside.
void reportSettled(benchmark::State& state, const QString& who, const Settled& settled)
{
    for (auto _ : state) {
        if (!settled.error.isEmpty()) {
            state.SkipWithError(settled.error.toStdString().c_str());
            return;
        }
        bench::addFigure(QStringLiteral("%1 anonymous memory (RssAnon) 3 s after the first frame").arg(who),
                         settled.anonymous, QStringLiteral("MB"));
        bench::addFigure(QStringLiteral("%1 file-backed memory (RssFile) 3 s after the first frame").arg(who),
                         settled.file, QStringLiteral("MB"));
        state.SetIterationTime(settled.anonymous / 1000.0);
    }
}

void BM_VexloAnonymousMemory(benchmark::State& state)
{
    if (worldReady(state))
        reportSettled(state, QStringLiteral("shell"),
                      memoryAfterFirstFrame(bench::vexloProgram(), {}, "[Shell] first frame"));
}

void BM_StaticCopyAnonymousMemory(benchmark::State& state)
{
    if (!StaticCopy::get().error.isEmpty()) {
        state.SkipWithError(StaticCopy::get().error.toStdString().c_str());
        return;
    }
    reportSettled(state, QStringLiteral("shell's static copy"),
                  memoryAfterFirstFrame(QStringLiteral(VEXLO_STATIC_COPY),
                                        {QStringLiteral("--stay"), StaticCopy::get().dir.path()},
                                        "[Copy] first frame"));
}

const bool registered = [] {
    const int n = iterations();
    for (const auto& [name, function] : {std::pair{"BM_BareQuickWindowFirstFrame", &BM_BareQuickWindowFirstFrame},
                                         std::pair{"BM_StaticCopyFirstFrame", &BM_StaticCopyFirstFrame},
                                         std::pair{"BM_VexloFirstFrame", &BM_VexloFirstFrame},
                                         std::pair{"BM_OnboardingFirstFrame", &BM_OnboardingFirstFrame},
                                         std::pair{"BM_VexloFirstFrameFewWorkouts", &BM_VexloFirstFrameFewWorkouts},
                                         std::pair{"BM_VexloFirstFrameManyWorkouts", &BM_VexloFirstFrameManyWorkouts}})
        benchmark::RegisterBenchmark(name, function)->Iterations(n)->UseManualTime()->Unit(benchmark::kMillisecond);
    // Memory after the start-up runs, which it must not slow; one run each, as they take seconds.
    for (const auto& [name, function] : {std::pair{"BM_VexloAnonymousMemory", &BM_VexloAnonymousMemory},
                                         std::pair{"BM_StaticCopyAnonymousMemory", &BM_StaticCopyAnonymousMemory},
                                         std::pair{"BM_ResidentMemory", &BM_ResidentMemory}})
        benchmark::RegisterBenchmark(name, function)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    const QString suffix = QStringLiteral("/iterations:%1/manual_time").arg(n);
    const QString once = QStringLiteral("/iterations:1/manual_time");
    bench::addGoal(QStringLiteral("shell anonymous memory 3 s after the first frame vs its static copy's"),
                   QStringLiteral("BM_VexloAnonymousMemory") + once,
                   QStringLiteral("BM_StaticCopyAnonymousMemory") + once, 1.5);
    bench::addGoal(QStringLiteral("shell cold start vs its static copy"), QStringLiteral("BM_VexloFirstFrame") + suffix,
                   QStringLiteral("BM_StaticCopyFirstFrame") + suffix, 1.15);
    bench::addGoal(QStringLiteral("onboarding's first screen to first frame"),
                   QStringLiteral("BM_OnboardingFirstFrame") + suffix,
                   QStringLiteral("BM_BareQuickWindowFirstFrame") + suffix, 1.5);
    // A smoke run stores a tenth of each.
    bench::addGoal(QStringLiteral("shell cold start at 30,000 workouts vs 3,000"),
                   QStringLiteral("BM_VexloFirstFrameManyWorkouts") + suffix,
                   QStringLiteral("BM_VexloFirstFrameFewWorkouts") + suffix, 1.1);
    return true;
}();

} // namespace
