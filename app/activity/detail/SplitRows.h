#pragma once
// The rows of a workout's splits table: each split's distance label, its bar share against the full splits, its
// pace (speed for rides), the elapsed time at its end and its average heart rate with the zone colour; and the
// table's header and column widths. The table view shows these texts as they are.
#include "app/foundation/Units.h"
#include "app/workouts/model/HeartRateZones.h"
#include "app/workouts/model/WorkoutData.h"
#include "app/workouts/model/WorkoutSplits.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo::activity {

/// One row of the splits table.
struct SplitRowModel
{
    qint64 id = 0; ///< the split's index
    QString distanceLabel;
    bool isPartial = false;
    double barFraction = 0; ///< pace (speed for rides) over the largest among the full splits; may exceed 1
    QString valueText;
    QString elapsedText;
    std::optional<qint64> avgHR;
    std::optional<QColor> hrColor;

    bool operator==(const SplitRowModel&) const = default;
};

/// The column widths of the detail screen's table, in points.
struct SplitColumnWidths
{
    double km = 52;
    double pace = 66;
    double time = 56;
    double hr = 44;
};

/// Rides show speed; every other kind shows pace.
bool splitsShowSpeed(const QString& workoutType);
/// Only walks, runs, hikes and rides with at least one split have a splits table.
bool showsSplitsTable(const QString& workoutType, const QList<WorkoutSplit>& splits);
/// One kilometre, or one mile for imperial units.
double splitLength(UnitSystem units);

/// "Splits".
QString splitsTitle();
/// "SPEED km/h" / "SPEED mph" for rides, "PACE /km" / "PACE /mi" otherwise.
QString splitsColumnHeader(const QString& workoutType, UnitSystem units);
/// The localized heading of the time and heart-rate columns.
QString splitsTimeHeader();
QString splitsHeartRateHeader();

/// "3 km" for a full split, "0.43 km" for the partial one, "200+ km" for the summary of the splits from 200 on.
QString splitDistanceLabel(const WorkoutSplit& split, UnitSystem units);
/// "5:07" pace per km or mile (seconds cut, not rounded), or "27.4" km/h or mph for rides.
QString splitValueText(const WorkoutSplit& split, const QString& workoutType, UnitSystem units);
/// Whole seconds as "25:41" below an hour, "1:02:07" from one hour.
QString splitElapsedText(double seconds);
/// The mean of the readings inside the split's span, both ends included; none without a reading.
std::optional<double> splitAverageHeartRate(const WorkoutSplit& split, const QList<HeartRateSample>& samples);

/// The rows of `splits` in order; the zone colour only once the zones are known.
QList<SplitRowModel> splitRows(const QList<WorkoutSplit>& splits, const QString& workoutType, UnitSystem units,
                               const QList<HeartRateSample>& heartRateSamples,
                               const std::optional<HeartRateZones>& zones);
/// The heart-rate column is there when some row has a heart rate.
bool splitsShowHeartRate(const QList<SplitRowModel>& rows);
/// The heart-rate cell: the rate as a number, or one space for a row without one.
QString splitHeartRateText(const SplitRowModel& row);

/// What a screen reads aloud for a row: "3 km, 5:07, 15:21, 152 beats per minute".
QString splitRowAccessibleName(const SplitRowModel& row);

/// Everything the table view is given, built by the detail screen.
struct SplitsTable
{
    QString title;
    QString colorName; ///< the kind's colour by name, as the palette resolves it
    QString paceHeader;
    bool showHR = false;
    QList<SplitRowModel> rows;
    SplitColumnWidths widths;
};

/// The table of a workout; none for a kind without splits or a workout without any.
std::optional<SplitsTable> splitsTable(const QString& workoutType, const QList<WorkoutSplit>& splits, UnitSystem units,
                                       const QList<HeartRateSample>& heartRateSamples,
                                       const std::optional<HeartRateZones>& zones);

} // namespace vexlo::activity
