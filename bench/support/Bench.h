#pragma once
// Goals are ratios between two benchmarks of the same run, never against a stored time.
#include <QString>

namespace benchmark {
class State;
} // namespace benchmark

namespace vexlo::bench {

/// Reports "bench <name>: <measured/baseline>x (goal <= <goal>x) ok|MISS" after the run.
/// `measured` and `baseline` are benchmark names as Google Benchmark prints them.
void addGoal(const QString& name, const QString& measured, const QString& baseline, double goal);

/// Reports a figure held to a fixed bound, such as a size: "bench <name>: <value> <unit> (goal <= <limit> <unit>)
/// ok|MISS". Only for figures that do not depend on the machine's speed.
void addLimit(const QString& name, double value, const QString& unit, double limit);

/// Reports a figure that has no goal, such as a time per item: "bench <name>: <value> <unit>".
void addFigure(const QString& name, double value, const QString& unit);

/// How long each side of a ratio runs: a few iterations in a smoke run, else at least `minSeconds`.
struct RatioRun
{
    int smokeIterations = 2;
    double minSeconds = 2.0;
};

/// Registers `measured` and `baseline` as benchmarks timed in real time (milliseconds) and the goal
/// "measured / baseline <= goal" between them under `name`.
void registerRatio(const QString& name, const char* measuredName, void (*measured)(benchmark::State&),
                   const char* baselineName, void (*baseline)(benchmark::State&), double goal, RatioRun run = {});

/// Registers `measured` as `registerRatio` does and the goal "measured / baseline <= goal", where `baseline` is a
/// side of a ratio registered before with the same `run`: one run of a benchmark serves as two goals' baseline.
void registerRatioAgainst(const QString& name, const char* measuredName, void (*measured)(benchmark::State&),
                          const char* baselineName, double goal, RatioRun run = {});

/// True when CI only checks that the benchmarks run: data sets shrink and nothing is judged.
bool smokeRun();

} // namespace vexlo::bench
