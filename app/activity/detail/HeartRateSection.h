#pragma once
// The rules of the detail screen's heart-rate section: how long the workout spent in each zone, the chart's
// value range, zone-coloured line and time ticks, and how elapsed times read.
#include "app/workouts/model/HeartRateZones.h"
#include "app/workouts/model/WorkoutData.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vexlo::activity {

/// Time spent in one zone without leaving it.
struct ZoneRun
{
    qint64 zone = 1;
    double seconds = 0;

    bool operator==(const ZoneRun&) const = default;
};

/// A gap between readings counts at most this long: a watch that lost contact does not fill the gap.
inline constexpr double maxReadingInterval = 60;

/// Each reading counts until the next one (the last until `end`), at most a minute, in the zone its rate falls
/// into; neighbouring readings of one zone join one run. Empty without zones or readings.
QList<ZoneRun> timeInZoneRuns(const QList<HeartRateSample>& samples, const QDateTime& end,
                              const std::optional<HeartRateZones>& zones);
/// The runs summed by zone number.
QMap<qint64, double> timeInZones(const QList<ZoneRun>& runs);
QMap<qint64, double> timeInZones(const QList<HeartRateSample>& samples, const QDateTime& end,
                                 const std::optional<HeartRateZones>& zones);

/// The zone times of one workout never add up to more than its duration: readings before its start or across a
/// pause (which the duration leaves out) count time the workout did not have, so every zone gives up its share.
/// Unchanged when they fit or the duration is not positive.
QMap<qint64, double> fittedToDuration(QMap<qint64, double> seconds, double duration);
/// Each zone's time (`zoneSeconds`) by zone number, fitted to the workout's duration.
QMap<qint64, double> workoutZoneSeconds(const QList<HeartRateZone>& zones, const QMap<qint64, double>& fromSamples,
                                        double duration);

/// The time the health store recorded in the zone, else the readings' time in it, else 0.
double zoneSeconds(const HeartRateZone& zone, const QMap<qint64, double>& fromSamples);
double totalZoneSeconds(const QList<HeartRateZone>& zones, const QMap<qint64, double>& fromSamples);
/// The zone's share of the total, within 0...1; 0 when the total is not positive.
double zoneFraction(double seconds, double total);

/// The most readings the chart draws: more than one a second of a three-hour workout's width in points.
inline constexpr qsizetype maximumChartedReadings = 2000;

/// The readings the chart draws: all of them up to `maximum` (at least 2), else, for each of `maximum / 2` even
/// runs of readings, its lowest and its highest in their order, so that no peak is lost.
QList<HeartRateSample> chartedReadings(const QList<HeartRateSample>& samples,
                                       qsizetype maximum = maximumChartedReadings);

/// The chart's value range: the readings padded by a tenth of their spread (at least 5 bpm), out to whole tens,
/// never below 0; 0...10 without readings.
struct YDomain
{
    double lower = 0;
    double upper = 10;

    bool operator==(const YDomain&) const = default;
};
YDomain heartRateYDomain(const QList<HeartRateSample>& samples);

/// One stop of the line's vertical gradient: `location` 0 at the bottom of the domain, 1 at its top.
struct GradientStop
{
    double location = 0;
    QColor color;

    bool operator==(const GradientStop&) const = default;
};
/// Two stops per zone in zone order, both in the zone's colour, at its bounds (open ends at the domain's ends).
QList<GradientStop> zoneGradientStops(const HeartRateZones& zones, const YDomain& domain);

/// The distance between time ticks for a workout of `duration` seconds: from a minute up to an hour.
double timeTickStep(double duration);
/// 0, step, 2 × step ... up to and including `duration`; none when it is not positive.
QList<double> timeTicks(double duration);

/// Whole seconds as "25:41" below an hour and "1:02:07" from an hour on.
QString elapsedText(double seconds);

} // namespace vexlo::activity
