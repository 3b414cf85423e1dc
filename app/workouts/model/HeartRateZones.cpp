/*
 * Turns a zone configuration or a maximum heart rate into a numbered list of zones, and tells
 * which zone a rate falls in and how a zone is labelled and coloured. Both factories number the
 * zones from 1 in list order, and zoneNumber walks the list in that order, so it relies on the
 * zones rising. A missing bound means an open end, and a missing duration means unknown rather
 * than zero.
 */
#include "app/workouts/model/HeartRateZones.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vexlo {

namespace {

// Rounds for display only: 139.6 reads "140" while the zone keeps 139.6.
QString bpmText(double value)
{
    return QString::number(qint64(std::round(value)));
}

} // namespace

QString HeartRateZone::rangeText() const
{
    //: Beats per minute unit
    const QString unit = QCoreApplication::translate("HeartRateZones", "bpm");
    // A bound that is NaN or infinite is treated as absent, so 120 to infinity reads "≥ 120 bpm".
    const bool hasLower = lowerBpm && std::isfinite(*lowerBpm);
    const bool hasUpper = upperBpm && std::isfinite(*upperBpm);
    if (hasLower && hasUpper)
        return bpmText(*lowerBpm) + u'-' + bpmText(*upperBpm) + u' ' + unit;
    if (hasUpper)
        return QStringLiteral("< ") + bpmText(*upperBpm) + u' ' + unit;
    if (hasLower)
        return QStringLiteral("≥ ") + bpmText(*lowerBpm) + u' ' + unit;
    return {};
}

std::optional<HeartRateZones> HeartRateZones::fromZoneConfiguration(const QList<ConfiguredZone>& configuration,
                                                                    const std::optional<QList<ZoneDuration>>& durations)
{
    if (configuration.isEmpty())
        return std::nullopt;
    // A single bound in another unit rejects the whole configuration, as its value cannot be
    // compared with the others.
    for (const ConfiguredZone& zone : configuration) {
        if ((zone.minimum && !zone.minimum->isBeatsPerMinute) || (zone.maximum && !zone.maximum->isBeatsPerMinute))
            return std::nullopt;
    }
    QList<ConfiguredZone> sorted = configuration;
    // A zone without a minimum is open below and sorts first. NaN is treated alike, because
    // comparing with it would break the strict ordering that std::stable_sort requires.
    const auto minimumOf = [](const ConfiguredZone& zone) {
        return zone.minimum && !std::isnan(zone.minimum->value) ? zone.minimum->value
                                                                : -std::numeric_limits<double>::infinity();
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const ConfiguredZone& a, const ConfiguredZone& b) {
        const double ma = minimumOf(a);
        const double mb = minimumOf(b);
        if (ma != mb)
            return ma < mb;
        return a.index < b.index;
    });

    HeartRateZones result;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        HeartRateZone zone;
        zone.number = i + 1;
        if (sorted[i].minimum)
            zone.lowerBpm = sorted[i].minimum->value;
        if (sorted[i].maximum)
            zone.upperBpm = sorted[i].maximum->value;
        // Once durations are given, a zone without an entry reads as 0 seconds, not as unknown.
        // The addition below also needs the value to be present.
        if (durations)
            zone.recordedDuration = 0;
        result.zones.append(zone);
    }
    // Several entries for one zone add up, and an index that no zone has is ignored. Since
    // result.zones was filled in sorted order, one position serves both lists.
    if (durations) {
        for (const ZoneDuration& entry : *durations) {
            // The first zone in sorted order keeps an index two zones share.
            for (qsizetype i = 0; i < sorted.size(); ++i) {
                if (sorted[i].index == entry.zone) {
                    if (std::isfinite(entry.duration))
                        *result.zones[i].recordedDuration += entry.duration;
                    break;
                }
            }
        }
    }
    return result;
}

HeartRateZones HeartRateZones::defaultZones(double maxHeartRate)
{
    // NaN, infinity and anything up to 1 become 1. A maximum of 200 splits at 120, 140, 160 and
    // 180.
    const double m = std::isfinite(maxHeartRate) && maxHeartRate > 1.0 ? maxHeartRate : 1.0;
    const std::array<double, 4> bounds{0.6 * m, 0.7 * m, 0.8 * m, 0.9 * m};
    HeartRateZones result;
    result.zones.append({1, std::nullopt, bounds[0], std::nullopt});
    for (int i = 0; i < 3; ++i)
        result.zones.append({i + 2, bounds[size_t(i)], bounds[size_t(i) + 1], std::nullopt});
    result.zones.append({5, bounds[3], std::nullopt, std::nullopt});
    return result;
}

bool HeartRateZones::hasRecordedTime() const
{
    return std::any_of(zones.begin(), zones.end(),
                       [](const HeartRateZone& zone) { return zone.recordedDuration && *zone.recordedDuration > 0; });
}

qint64 HeartRateZones::zoneNumber(double heartRate) const
{
    if (zones.isEmpty())
        return 1;
    // Lower bounds are not consulted: a rate below the first zone still gets the first, and one in
    // a gap gets the next zone up. With upper bounds of 120, 140 and 160, a rate of 140 passes the
    // first two and lands in zone 3.
    for (const HeartRateZone& zone : zones) {
        if (!zone.upperBpm || *zone.upperBpm > heartRate)
            return zone.number;
    }
    return zones.last().number;
}

QString HeartRateZones::label(qint64 number)
{
    //: Heart rate zone label, numbered from 1
    return QCoreApplication::translate("HeartRateZones", "Zone %1").arg(number);
}

QColor HeartRateZones::color(qint64 number, const QList<HeartRateZone>& zones)
{
    static constexpr std::array<std::array<int, 3>, 5> stops{{
        {10, 132, 255},
        {45, 212, 196},
        {160, 224, 36},
        {255, 149, 0},
        {255, 45, 120},
    }};
    const auto colorOf = [](const std::array<int, 3>& stop) { return QColor(stop[0], stop[1], stop[2]); };
    const qint64 count = zones.size();
    // This also keeps the division below from having a zero divisor.
    if (count < 2)
        return colorOf(stops[0]);
    const qint64 n = std::clamp<qint64>(number, 1, count);
    // Spreads the zones evenly over the five stops, at positions 0 to 4. Zone 2 of four lies at
    // 1/3 × 4 = 1.33, a third of the way from the second stop to the third; with five zones each
    // one falls exactly on a stop.
    const double position = double(n - 1) / double(count - 1) * 4.0;
    const int i = std::min(int(std::floor(position)), 4);
    const double t = position - i;
    if (t <= 0)
        return colorOf(stops[size_t(i)]);
    const auto& from = stops[size_t(i)];
    const auto& to = stops[size_t(std::min(i, 3)) + 1];
    QColor blended;
    blended.setRgbF(float((from[0] + (to[0] - from[0]) * t) / 255.0), float((from[1] + (to[1] - from[1]) * t) / 255.0),
                    float((from[2] + (to[2] - from[2]) * t) / 255.0), 1.0f);
    return blended;
}

} // namespace vexlo
