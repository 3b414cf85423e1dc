#pragma once
// Goals are ratios between two benchmarks of the same run, never against a stored time.
#include <QString>

namespace vexlo::bench {

/// Reports "bench <name>: <measured/baseline>x (goal <= <goal>x) ok|MISS" after the run.
/// `measured` and `baseline` are benchmark names as Google Benchmark prints them.
void addGoal(const QString& name, const QString& measured, const QString& baseline, double goal);

/// Reports a figure that has no goal, such as a time per item: "bench <name>: <value> <unit>".
void addFigure(const QString& name, double value, const QString& unit);

/// True when CI only checks that the benchmarks run: data sets shrink and nothing is judged.
bool smokeRun();

} // namespace vexlo::bench
