/*
 * Turns a workout, its heart-rate readings and its zones into chart data, texts and zone rows
 * ready to bind. Each input setter stores its value, signals and calls refresh(), which works out
 * the derived fields anew from the stored inputs. changed() goes out once, after the last field is
 * written, so bindings told by it see one consistent set. Inputs may arrive in any order: without
 * a workout or zones, the parts that need them stay empty.
 */
#include "app/activity/detail/HeartRateSectionPresenter.h"

#include "app/activity/detail/ActivityDetailPresenter.h"
#include "app/activity/detail/WorkoutStatsPresenter.h"
#include "app/activity/list/WorkoutListModel.h"
#include "platform/ui/style/Colors.h"

#include <QCoreApplication>

#include <cmath>

namespace vexlo::activity {
namespace {

// Translations are looked up under this context: renaming it without the translation files makes
// the source text show instead.
QString text(const char* source, const char* comment)
{
    return QCoreApplication::translate("HeartRateSection", source, comment);
}

// 151.6 reads "152"; a missing, NaN or infinite value gives an empty text.
QString bpmText(std::optional<double> bpm)
{
    return bpm && std::isfinite(*bpm) ? QString::asprintf("%.0f", *bpm) : QString();
}

} // namespace

HeartRateSectionPresenter::HeartRateSectionPresenter(QObject* parent) : QObject(parent) {}

// The value is not compared with the old one, so setting the same workout again signals and
// recomputes. inputsChanged goes out before refresh(): its handlers still read the derived fields
// of the previous inputs.
void HeartRateSectionPresenter::setWorkout(const QVariant& value)
{
    workoutValue_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

void HeartRateSectionPresenter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    refresh();
}

void HeartRateSectionPresenter::setHeartRateSamples(const QList<HeartRateSampleValue>& samples)
{
    samples_ = samples;
    Q_EMIT inputsChanged();
    refresh();
}

void HeartRateSectionPresenter::setHeartRateZones(const QVariant& value)
{
    zonesValue_ = plainValue(value);
    Q_EMIT inputsChanged();
    refresh();
}

QString HeartRateSectionPresenter::title() const
{
    //: Heart rate section title
    return text("Heart Rate", "Heart rate section title");
}

QString HeartRateSectionPresenter::averageLabel() const
{
    //: Heart rate stat: average
    return text("Average", "Heart rate stat: average");
}

QString HeartRateSectionPresenter::maxLabel() const
{
    //: Heart rate stat: max
    return text("Max", "Heart rate stat: max");
}

QString HeartRateSectionPresenter::unitText() const
{
    //: Beats per minute unit
    return text("bpm", "Beats per minute unit");
}

QVariant HeartRateSectionPresenter::elapsedLabel(const QVariant& seconds) const
{
    // NaN converts with ok set, so it needs its own test. The invalid QVariant returned in both
    // cases reads as undefined in QML.
    bool ok = false;
    const double value = seconds.toDouble(&ok);
    if (!ok || std::isnan(value))
        return {};
    return elapsedText(value);
}

void HeartRateSectionPresenter::refresh()
{
    const std::optional<WorkoutData> workout = workoutFromValue(workoutValue_);
    const QList<HeartRateSample> samples = heartRateSamplesFromValues(samples_);
    const std::optional<HeartRateZones> zones = heartRateZonesFromValue(zonesValue_);

    averageText_ = workout ? bpmText(workout->averageHeartRate) : QString();
    maxText_ = workout ? bpmText(workout->maxHeartRate) : QString();
    shown_ = workout && (workout->averageHeartRate || workout->maxHeartRate || !samples.isEmpty());

    const YDomain domain = heartRateYDomain(samples);
    yDomain_ = {domain.lower, domain.upper};
    // Cleared up front because the block below is skipped without a workout or readings, and the
    // previous workout's chart would otherwise stay.
    chartLines_.clear();
    xTicks_.clear();
    xDomain_ = {};
    if (workout && !samples.isEmpty()) {
        ui::ChartLine line;
        const QList<HeartRateSample> charted = chartedReadings(samples);
        line.points.reserve(charted.size());
        // Milliseconds keep the fraction: a reading 90500 ms after the start sits at x = 90.5. One
        // from before the start gets a negative x.
        for (const HeartRateSample& sample : charted)
            line.points.append({double(workout->startDate.msecsTo(sample.timestamp)) / 1000.0, sample.bpm});
        line.lineWidth = 2;
        line.interpolation = ui::chart::Interpolation::CatmullRom;
        // With a range of 100 to 180 bpm, a stop at location 0.25 lands at 100 + 0.25 × 80 = 120.
        // Zones that are known but empty count as none and give the plain line.
        if (zones && !zones->zones.isEmpty()) {
            // The chart takes its gradient by value, not by location.
            for (const GradientStop& stop : zoneGradientStops(*zones, domain))
                line.stops.append({domain.lower + stop.location * (domain.upper - domain.lower), stop.color});
        } else {
            line.color = ui::Colors::value(ui::Colors::Name::SystemRed, dark_);
        }
        chartLines_.append(line);
        for (double tick : timeTicks(workout->duration))
            xTicks_.append(tick);
        if (workout->duration > 0)
            xDomain_ = {0.0, workout->duration};
    }

    const QMap<qint64, double> fromSamples =
        workout ? fittedToDuration(timeInZones(samples, workout->endDate, zones), workout->duration)
                : QMap<qint64, double>();
    // These times come from the readings alone, while the rows below may use times recorded in the
    // zones, so the two can differ.
    timeInZones_ = zoneTimeValues(fromSamples);

    zoneRows_.clear();
    if (workout && zones && !zones->zones.isEmpty()) {
        const QMap<qint64, double> shown = workoutZoneSeconds(zones->zones, fromSamples, workout->duration);
        // Fractions are shares of this sum, not of the duration: 300 s of 1200 s in zones gives
        // 0.25 even in an 1800 s workout. With a sum of 0 no rows are made, and hasZones() turns
        // false.
        double total = 0;
        for (const double seconds : shown)
            total += seconds;
        if (total > 0) {
            for (const HeartRateZone& zone : zones->zones) {
                const double seconds = shown.value(zone.number);
                zoneRows_.append({
                    .number = zone.number,
                    .label = HeartRateZones::label(zone.number),
                    .color = HeartRateZones::color(zone.number, zones->zones),
                    .fraction = zoneFraction(seconds, total),
                    .hasDurationLabel = seconds > 0,
                    .durationLabel = seconds > 0 ? elapsedText(seconds) : QString(),
                    .rangeText = zone.rangeText(),
                });
            }
        }
    }
    Q_EMIT changed();
}

} // namespace vexlo::activity
