#pragma once
// Distance splits of a workout: the instant each multiple of the split length was reached, found by linear
// interpolation inside the distance sample that crosses it, and a last shorter split for a remainder over 50 m.

#include <QDateTime>
#include <QList>

#include <optional>

namespace vexlo {

/// One distance sample of a workout from the health store.
struct DistanceSample
{
    QDateTime start;
    QDateTime end;
    double meters = 0;

    bool operator==(const DistanceSample&) const = default;
};

struct WorkoutSplit
{
    qint64 index = 0;          ///< from 1
    double distanceMeters = 0; ///< the split length, or the remainder for the partial split
    double duration = 0;       ///< seconds inside samples; pauses between samples are not counted
    bool isPartial = false;
    QDateTime startDate;
    QDateTime endDate;
    /// This split stands for itself and every split after it (their distance, time and span summed).
    bool isSummary = false;

    bool operator==(const WorkoutSplit&) const = default;

    /// Metres per second; 0 without a positive duration.
    double speedMetersPerSecond() const;
    /// Minutes per kilometre whatever the split length; 0 without a positive distance.
    double paceMinutesPerKilometer() const;
};

struct WorkoutSplitStat
{
    WorkoutSplit split;
    std::optional<qint64> averageHeartRate; ///< whole beats per minute

    bool operator==(const WorkoutSplitStat&) const = default;
};

/// The split length the detail screen uses: one kilometre, or one mile for imperial units.
inline constexpr double metricSplitLengthMeters = 1000.0;
inline constexpr double imperialSplitLengthMeters = 1609.344;

/// The splits of `samples` (in any order) at `splitLengthMeters`; empty for a length that is not positive or
/// samples that cover no distance. Samples with a non-finite or non-positive distance, or an end before their
/// start, are left out.
QList<WorkoutSplit> computeSplits(const QList<DistanceSample>& samples, double splitLengthMeters);

/// The most splits a screen lists: more than an ultramarathon has, in kilometres.
inline constexpr qsizetype maximumListedSplits = 200;

/// At most `maximum` (at least 1) splits: the first `maximum - 1` as they are, then one summary of the rest that
/// keeps its first index.
QList<WorkoutSplit> summarisedSplits(const QList<WorkoutSplit>& splits, qsizetype maximum = maximumListedSplits);

} // namespace vexlo
