/*
 * Cuts a workout's distance samples into splits of equal length and folds a long list into a
 * shorter one. The samples are filtered and sorted by start, then walked once with a running
 * distance and a running time; each boundary the distance reaches closes a split. Speed and pace
 * are derived from a split's stored distance and time on request.
 */
#include "app/workouts/model/WorkoutSplits.h"

#include <algorithm>
#include <cmath>

namespace vexlo {

namespace {
// Far beyond any real workout; bounds the work for samples of another program's making.
constexpr qsizetype maxSplits = 100'000;
} // namespace

double WorkoutSplit::speedMetersPerSecond() const
{
    // The negated comparison also rejects NaN, which `duration <= 0` would let through.
    if (!(duration > 0) || !std::isfinite(distanceMeters))
        return 0;
    return distanceMeters / duration;
}

double WorkoutSplit::paceMinutesPerKilometer() const
{
    if (!(distanceMeters > 0) || !std::isfinite(duration))
        return 0;
    return (duration / 60.0) / (distanceMeters / 1000.0);
}

QList<WorkoutSplit> computeSplits(const QList<DistanceSample>& samples, double splitLengthMeters)
{
    const double length = splitLengthMeters;
    if (!(length > 0) || !std::isfinite(length))
        return {};

    QList<DistanceSample> kept;
    kept.reserve(samples.size());
    // A positive distance is required by the division below; a sample with equal start and end is
    // kept and adds distance but no time.
    for (const DistanceSample& sample : samples) {
        // A sample whose end comes before its start, or without a usable distance, says nothing about time.
        if (sample.meters > 0 && std::isfinite(sample.meters) && sample.start.isValid() && sample.end.isValid() &&
            sample.end >= sample.start)
            kept.append(sample);
    }
    if (kept.isEmpty())
        return {};
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DistanceSample& a, const DistanceSample& b) { return a.start < b.start; });

    QList<WorkoutSplit> splits;
    double boundary = length;
    qint64 index = 1;
    double covered = 0;
    double splitTime = 0;
    QDateTime splitStart = kept.first().start;

    for (const DistanceSample& sample : kept) {
        const double sampleDuration = double(sample.start.msecsTo(sample.end)) / 1000.0;
        const double coveredAfter = covered + sample.meters;
        double offset = 0;
        // A loop, because one long sample can cross several boundaries; one reached exactly at the
        // sample's end is closed here too.
        while (boundary <= coveredAfter) {
            if (splits.size() >= maxSplits)
                return splits;
            // Seconds from the sample's start to the boundary. With 800 m covered, a 400 m sample
            // of 120 s reaches 1000 m after 120 * 200 / 400 = 60 s; the other 60 s go to the next
            // split.
            const double crossing = sampleDuration * (boundary - covered) / sample.meters;
            WorkoutSplit split;
            split.index = index;
            split.distanceMeters = length;
            // `offset` is the previous crossing in this sample, so its time is not counted twice.
            split.duration = splitTime + (crossing - offset);
            split.isPartial = false;
            split.startDate = splitStart;
            split.endDate = sample.start.addMSecs(qint64(std::llround(crossing * 1000.0)));
            splits.append(split);
            splitStart = split.endDate;
            offset = crossing;
            ++index;
            boundary += length;
            splitTime = 0;
        }
        splitTime += sampleDuration - offset;
        covered = coveredAfter;
    }

    // `boundary - length` is the last closed boundary: 1200 m in 1000 m splits leaves 200 m, while
    // exactly 50 m is dropped.
    const double remainder = covered - (boundary - length);
    if (remainder > 50.0) {
        WorkoutSplit split;
        split.index = index;
        split.distanceMeters = remainder;
        split.duration = splitTime;
        split.isPartial = true;
        split.startDate = splitStart;
        split.endDate = kept.last().end;
        splits.append(split);
    }
    return splits;
}

QList<WorkoutSplit> summarisedSplits(const QList<WorkoutSplit>& splits, qsizetype maximum)
{
    // Keeps `first(maximum - 1)` from getting a negative count.
    maximum = std::max<qsizetype>(1, maximum);
    if (splits.size() <= maximum)
        return splits;
    QList<WorkoutSplit> result = splits.first(maximum - 1);
    // Five splits with a maximum of 3 become 1, 2 and a summary with index 3 covering 3 to 5.
    WorkoutSplit rest = splits.at(maximum - 1);
    rest.isSummary = true;
    for (qsizetype i = maximum; i < splits.size(); ++i) {
        const WorkoutSplit& split = splits.at(i);
        rest.distanceMeters += split.distanceMeters;
        rest.duration += split.duration;
        rest.isPartial = rest.isPartial || split.isPartial;
        rest.endDate = split.endDate;
    }
    result.append(rest);
    return result;
}

} // namespace vexlo
