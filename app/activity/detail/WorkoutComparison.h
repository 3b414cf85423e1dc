#pragma once
// A workout set beside the average of a few earlier ones, metric by metric: the rows of the comparison card.
// Pure: no storage and no platform calls beyond number formatting.
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

namespace vexlo::activity {

/// How a difference is written.
enum class DeltaStyle { percent, paceTime, absolute, decimal };

/// One comparison line.
struct WorkoutComparisonRow
{
    /// Which direction of a difference is good.
    enum class Favorability { higherIsBetter, lowerIsBetter, neutral };

    QString id;
    QString label;
    QString averageValue; ///< the recent average, formatted
    QString unit;         ///< may be empty
    QString delta;        ///< size of the difference, never signed
    bool isIncrease = false;
    bool isNegligible = false;
    Favorability favorability = Favorability::neutral;
    /// Relative to the tallest, each in [0.08, 1]: the recent values oldest first, then this workout's.
    QList<double> barHeights;

    bool operator==(const WorkoutComparisonRow&) const = default;
};

/// One comparable quantity.
struct ComparisonMetric
{
    QString id;
    QString label;
    QString unit;
    WorkoutComparisonRow::Favorability favorability = WorkoutComparisonRow::Favorability::neutral;
    DeltaStyle deltaStyle = DeltaStyle::percent;
    std::function<std::optional<double>(const WorkoutData&)> extract;
    std::function<QString(double)> format;
};

using EffortScores = QHash<QUuid, int>;

/// The metrics that apply to `workout`, in their fixed order.
QList<ComparisonMetric> comparisonMetrics(const WorkoutData& workout, UnitSystem unitSystem,
                                          const EffortScores& effortScores);

/// The row of one metric against `recent`, or none when there is too little to compare.
std::optional<WorkoutComparisonRow> makeComparisonRow(const ComparisonMetric& metric, const WorkoutData& workout,
                                                      const QList<WorkoutData>& recent);

/// The rows against the first five of `recent`, with the number of workouts used; no rows with fewer than two.
std::pair<QList<WorkoutComparisonRow>, int> makeComparisonRows(const WorkoutData& workout,
                                                               const QList<WorkoutData>& recent, UnitSystem unitSystem,
                                                               const EffortScores& effortScores);

/// The unsigned size of `difference` in `style`, and whether it is too small to mention.
std::pair<QString, bool> formatDelta(DeltaStyle style, double difference, double average);

/// The badge's colour as a `Colors` name: "secondary", "green" or "orange".
QString deltaColor(const WorkoutComparisonRow& row);

/// The one spoken summary of a row: "Distance, Average 5.20 km, This workout 12% higher".
QString rowAccessibilityLabel(const WorkoutComparisonRow& row);

/// The stored scores with this workout's own entry replaced by its current effort (its rating, else the
/// estimate), or removed when the effort has neither.
EffortScores comparisonEffortScores(const EffortScores& previous, const QUuid& workoutId, std::optional<int> score,
                                    std::optional<int> estimatedScore);

/// "Indoor Run" / "Outdoor Run" for the kinds whose place matters when the record knows it, else the kind's name.
QString comparisonActivityName(const WorkoutData& workout);

/// "Average of your last 3 workouts (Indoor Run)".
QString comparisonSubtitle(int count, const QString& activityName);

} // namespace vexlo::activity
