/*
 * Prepares a workout's heart rate for display, as time per zone and as the parts of a chart. For
 * the zones, readings become runs, runs become sums per zone, and recorded durations take
 * precedence before the total is fitted to the workout's length. For the chart, separate functions
 * give the vertical domain, the zone colours placed within it, the time ticks and a thinned
 * series. The functions share no state; each works on what it is given.
 */
#include "app/activity/detail/HeartRateSection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexlo::activity {

QList<ZoneRun> timeInZoneRuns(const QList<HeartRateSample>& samples, const QDateTime& end,
                              const std::optional<HeartRateZones>& zones)
{
    QList<ZoneRun> runs;
    if (!zones || samples.isEmpty())
        return runs;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        // A reading counts until the next one, and the last until the workout's end.
        const QDateTime until = i + 1 < samples.size() ? samples[i + 1].timestamp : end;
        const double gap = double(samples[i].timestamp.msecsTo(until)) / 1000.0;
        // The upper limit keeps a pause in the readings from being credited to one zone; the lower
        // one turns readings out of time order into 0 seconds instead of negative time.
        const double seconds = std::clamp(gap, 0.0, maxReadingInterval);
        const qint64 zone = zones->zoneNumber(samples[i].bpm);
        // Only neighbours merge: zones 2, 2, 3, 2 give three runs, so the order of the workout is
        // kept and timeInZones does the summing.
        if (!runs.isEmpty() && runs.last().zone == zone)
            runs.last().seconds += seconds;
        else
            runs.append({zone, seconds});
    }
    return runs;
}

QMap<qint64, double> timeInZones(const QList<ZoneRun>& runs)
{
    QMap<qint64, double> sums;
    for (const ZoneRun& run : runs)
        sums[run.zone] += run.seconds;
    return sums;
}

QMap<qint64, double> timeInZones(const QList<HeartRateSample>& samples, const QDateTime& end,
                                 const std::optional<HeartRateZones>& zones)
{
    return timeInZones(timeInZoneRuns(samples, end, zones));
}

// Only ever shrinks: 60 s and 180 s in a 120 s workout are scaled by 0.5 to 30 s and 90 s, while a
// total below the duration is left as it is. A duration that is zero, negative or NaN changes
// nothing.
QMap<qint64, double> fittedToDuration(QMap<qint64, double> seconds, double duration)
{
    double total = 0;
    for (const double value : std::as_const(seconds))
        total += value;
    if (!(duration > 0) || total <= duration)
        return seconds;
    const double scale = duration / total;
    for (double& value : seconds)
        value *= scale;
    return seconds;
}

QMap<qint64, double> workoutZoneSeconds(const QList<HeartRateZone>& zones, const QMap<qint64, double>& fromSamples,
                                        double duration)
{
    QMap<qint64, double> seconds;
    // Only the listed zones get an entry; sample time under other numbers is dropped before
    // fitting.
    for (const HeartRateZone& zone : zones)
        seconds[zone.number] += zoneSeconds(zone, fromSamples);
    return fittedToDuration(std::move(seconds), duration);
}

double zoneSeconds(const HeartRateZone& zone, const QMap<qint64, double>& fromSamples)
{
    // A recorded duration wins even when it is 0, since the test is for presence.
    if (zone.recordedDuration)
        return *zone.recordedDuration;
    return fromSamples.value(zone.number, 0.0);
}

// Adds the times before any fitting, so it can exceed the sum of workoutZoneSeconds.
double totalZoneSeconds(const QList<HeartRateZone>& zones, const QMap<qint64, double>& fromSamples)
{
    double total = 0;
    for (const HeartRateZone& zone : zones)
        total += zoneSeconds(zone, fromSamples);
    return total;
}

double zoneFraction(double seconds, double total)
{
    // Also catches a NaN total, and keeps an empty workout from dividing by zero.
    if (!(total > 0))
        return 0;
    const double fraction = seconds / total;
    return std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
}

YDomain heartRateYDomain(const QList<HeartRateSample>& samples)
{
    if (samples.isEmpty())
        return {};
    const auto [low, high] =
        std::minmax_element(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.bpm < b.bpm; });
    const double m = low->bpm;
    const double top = high->bpm;
    // Readings from 62 to 171 get a pad of 10.9 and a domain of 50 to 190. The minimum pad of 5
    // keeps a flat series from collapsing: a constant 70 gives 60 to 80.
    const double pad = std::max((top - m) * 0.1, 5.0);
    return {std::max(std::floor((m - pad) / 10) * 10, 0.0), std::ceil((top + pad) / 10) * 10};
}

QList<GradientStop> zoneGradientStops(const HeartRateZones& zones, const YDomain& domain)
{
    QList<GradientStop> stops;
    const double span = domain.upper - domain.lower;
    // In a domain of 50 to 190, 120 bpm lies at 0.5; limits outside the domain are held to its
    // ends.
    const auto location = [&](double bpm) {
        const double at = span > 0 ? (bpm - domain.lower) / span : 0.0;
        return std::clamp(at, 0.0, 1.0);
    };
    for (const HeartRateZone& zone : zones.zones) {
        const QColor color = HeartRateZones::color(zone.number, zones.zones);
        // Two stops of one colour keep a zone's band even. A zone open at one side runs to that
        // end of the domain.
        stops.append({location(zone.lowerBpm.value_or(domain.lower)), color});
        stops.append({location(zone.upperBpm.value_or(domain.upper)), color});
    }
    return stops;
}

double timeTickStep(double duration)
{
    struct Step
    {
        double upTo;
        double step;
    };
    // The first entry that fits wins, so the limits must stay in ascending order.
    static constexpr Step steps[] = {{300, 60}, {900, 120}, {1800, 300}, {3600, 600}, {7200, 1200}, {14400, 1800}};
    for (const Step& entry : steps) {
        if (duration <= entry.upTo)
            return entry.step;
    }
    return 3600;
}

QList<double> timeTicks(double duration)
{
    QList<double> ticks;
    // An infinite duration would never end the loop below.
    if (!(duration > 0) || !std::isfinite(duration))
        return ticks;
    const double step = timeTickStep(duration);
    for (qint64 i = 0; double(i) * step <= duration; ++i)
        ticks.append(double(i) * step);
    return ticks;
}

QString elapsedText(double seconds)
{
    // Rounds before splitting, so 3599.6 becomes 1:00:00 and not 59:60.
    const qint64 whole = std::isfinite(seconds) ? std::llround(seconds) : 0;
    if (whole < 3600)
        return QString::asprintf("%d:%02d", int(whole / 60), int(whole % 60));
    return QString::asprintf("%lld:%02d:%02d", whole / 3600, int(whole % 3600 / 60), int(whole % 60));
}

// Splits the series into runs and keeps the lowest and highest reading of each, so short peaks
// survive the thinning.
QList<HeartRateSample> chartedReadings(const QList<HeartRateSample>& samples, qsizetype maximum)
{
    maximum = std::max<qsizetype>(2, maximum);
    if (samples.size() <= maximum)
        return samples;
    const qsizetype runs = maximum / 2;
    QList<HeartRateSample> kept;
    kept.reserve(runs * 2);
    for (qsizetype run = 0; run < runs; ++run) {
        // Ten readings with a maximum of 4 form two runs, 0 to 4 and 5 to 9. No run is empty,
        // because there are more readings than runs here.
        const qsizetype begin = samples.size() * run / runs;
        const qsizetype end = samples.size() * (run + 1) / runs;
        qsizetype low = begin;
        qsizetype high = begin;
        for (qsizetype i = begin + 1; i < end; ++i) {
            if (samples[i].bpm < samples[low].bpm)
                low = i;
            if (samples[i].bpm > samples[high].bpm)
                high = i;
        }
        // Taken by index, not by value, so the result stays in the order of the input. A run with
        // equal readings throughout adds just one.
        kept.append(samples[std::min(low, high)]);
        if (low != high)
            kept.append(samples[std::max(low, high)]);
    }
    return kept;
}

} // namespace vexlo::activity
