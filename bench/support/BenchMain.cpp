// Runs the benchmarks of one executable on a temporary data directory, then prints the goal lines.
#include "bench/support/Bench.h"

#include "platform/core/Clock.h"
#include "platform/maps/MapTiles.h"
#include "platform/ui/ViewServices.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace vexlo::bench {
namespace {

// `measured` and `baseline` are the keys looked up in the reporter's times once the run is over.
struct Goal
{
    QString name;
    QString measured;
    QString baseline;
    double goal = 0;
};

struct Figure
{
    QString name;
    double value = 0;
    QString unit;
    // Empty for a figure that is printed without a verdict.
    std::optional<double> limit;
};

// A function-local static, because `addGoal` is called from initialisers in other files that run
// before `main` in no set order; a global vector might not be constructed yet.
std::vector<Goal>& goals()
{
    static std::vector<Goal> list;
    return list;
}

std::vector<Figure>& figures()
{
    static std::vector<Figure> list;
    return list;
}

/// Console output as usual, and each run's real time per iteration kept for the goal lines.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    /// Colours only on a terminal: in a log, the reporter's colour codes would open the goal lines that follow.
    RecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // Keyed by the full run name, such as `BM_MissingDayFetch/14/real_time`. The times are in each
    // benchmark's own unit, so both sides of a goal must use the same one: milliseconds against
    // microseconds would put the ratio off by a thousand.
    std::map<std::string, double> realTimes;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            // Aggregates such as means and runs that ended in an error are left out; a goal that
            // needs one of the latter finds no time.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                realTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

void addGoal(const QString& name, const QString& measured, const QString& baseline, double goal)
{
    goals().push_back({name, measured, baseline, goal});
}

void addFigure(const QString& name, double value, const QString& unit)
{
    figures().push_back({name, value, unit, std::nullopt});
}

void addLimit(const QString& name, double value, const QString& unit, double limit)
{
    figures().push_back({name, value, unit, limit});
}

namespace {

/// Times `b` as a side of a ratio and returns the name Google Benchmark gives its run.
QString asRatioSide(benchmark::internal::Benchmark* b, const char* name, RatioRun run)
{
    // The name is rebuilt by hand and has to match the library's own spelling:
    // "/min_time:2.000/real_time" by default, "/iterations:2/real_time" in a smoke run. A
    // benchmark takes either a fixed iteration count or a minimum time, not both.
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    const bool smoke = smokeRun();
    if (smoke)
        b->Iterations(run.smokeIterations);
    else
        b->MinTime(run.minSeconds);
    return QLatin1String(name) + (smoke ? QStringLiteral("/iterations:%1/real_time").arg(run.smokeIterations)
                                        : QStringLiteral("/min_time:%1/real_time").arg(run.minSeconds, 0, 'f', 3));
}

} // namespace

void registerRatio(const QString& name, const char* measuredName, void (*measured)(benchmark::State&),
                   const char* baselineName, void (*baseline)(benchmark::State&), double goal, RatioRun run)
{
    const QString measuredRun = asRatioSide(benchmark::RegisterBenchmark(measuredName, measured), measuredName, run);
    const QString baselineRun = asRatioSide(benchmark::RegisterBenchmark(baselineName, baseline), baselineName, run);
    addGoal(name, measuredRun, baselineRun, goal);
}

void registerRatioAgainst(const QString& name, const char* measuredName, void (*measured)(benchmark::State&),
                          const char* baselineName, double goal, RatioRun run)
{
    const QString measuredRun = asRatioSide(benchmark::RegisterBenchmark(measuredName, measured), measuredName, run);
    // Cuts the measured name off its run name and puts the remaining suffix behind the baseline's
    // name. That finds the baseline only if it was registered with the same `run` values.
    const QString baselineRun =
        QLatin1String(baselineName) + measuredRun.mid(static_cast<qsizetype>(qstrlen(measuredName)));
    addGoal(name, measuredRun, baselineRun, goal);
}

bool smokeRun()
{
    // Only the number 1 switches it on; unset, empty or non-numeric text reads as 0.
    return qEnvironmentVariableIntValue("VEXLO_BENCH_SMOKE") == 1;
}

} // namespace vexlo::bench

int main(int argc, char** argv)
{
    // Made before the application and all that may use the directory, and so removed after them.
    QTemporaryDir dataDir;
    qputenv("VEXLO_DATA_DIR", dataDir.path().toUtf8());
    // Has to come before the application object, which picks its platform plugin as it is
    // constructed. A display or a platform chosen by the caller is left alone.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The view services the benchmarked views read as Vexlo.UI singletons; the maps draw their ground alone.
    const vexlo::ui::ViewServices viewServices{nullptr};
    vexlo::maps::MapTileSource mapTiles{vexlo::maps::MapTileLayers{}};
    const vexlo::ui::QmlInstallation<vexlo::maps::MapTileSource> mapTilesInstallation(mapTiles);

    // Takes the benchmark flags out of `argv`, after Qt has taken its own.
    benchmark::Initialize(&argc, argv);
    vexlo::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using namespace vexlo::bench;
    for (const auto& figure : figures()) {
        if (!figure.limit) {
            std::printf("bench %s: %.3f %s\n", qPrintable(figure.name), figure.value, qPrintable(figure.unit));
            continue;
        }
        // A value equal to the limit passes, and a smoke run prints "ok" whatever the value.
        std::printf("bench %s: %.1f %s (goal <= %.1f %s) %s\n", qPrintable(figure.name), figure.value,
                    qPrintable(figure.unit), *figure.limit, qPrintable(figure.unit),
                    smokeRun() || figure.value <= *figure.limit ? "ok" : "MISS");
    }
    for (const auto& goal : goals()) {
        const auto measured = reporter.realTimes.find(goal.measured.toStdString());
        const auto baseline = reporter.realTimes.find(goal.baseline.toStdString());
        // A benchmark left out by a filter has no time, and a zero baseline cannot be divided by;
        // neither counts as a miss.
        if (measured == reporter.realTimes.end() || baseline == reporter.realTimes.end() || baseline->second <= 0) {
            std::printf("bench %s: not run\n", qPrintable(goal.name));
            continue;
        }
        // 3 ms against 2 ms gives 1.50x, which still meets a goal of 1.5.
        const double ratio = measured->second / baseline->second;
        std::printf("bench %s: %.2fx (goal <= %.2fx) %s\n", qPrintable(goal.name), ratio, goal.goal,
                    smokeRun() || ratio <= goal.goal ? "ok" : "MISS");
    }
    std::fflush(stdout);
    // A MISS does not change the exit status; it shows in the printed lines alone.
    return 0;
}
