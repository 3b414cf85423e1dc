#pragma once
// Heart-rate zones of a workout: each zone's bounds in beats per minute and, when known, the time spent in it;
// from a zone configuration (with or without the recorded times) or from a maximum heart rate by percentages.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vexlo {

struct HeartRateZone
{
    qint64 number = 1;                      ///< 1-based position in the sorted list
    std::optional<double> lowerBpm;         ///< absent: open below
    std::optional<double> upperBpm;         ///< absent: open above
    std::optional<double> recordedDuration; ///< seconds; absent when unknown

    bool operator==(const HeartRateZone&) const = default;

    /// "120-140 bpm", "< 140 bpm", "≥ 120 bpm", or empty without bounds.
    QString rangeText() const;
};

struct HeartRateZones
{
    QList<HeartRateZone> zones;

    bool operator==(const HeartRateZones&) const = default;

    /// One zone bound as a configuration gives it: its value and whether its unit is beats per minute.
    struct Bound
    {
        double value = 0;
        bool isBeatsPerMinute = true;
    };
    /// One zone of a configuration, by the configuration's own index.
    struct ConfiguredZone
    {
        int index = 0;
        std::optional<Bound> minimum;
        std::optional<Bound> maximum;
    };
    /// Time in one configured zone, by that zone's index.
    struct ZoneDuration
    {
        int zone = 0;
        double duration = 0;
    };

    /// Zones sorted by their minimum and numbered from 1; none without zones, or when a bound is in another unit.
    static std::optional<HeartRateZones> fromZoneConfiguration(const QList<ConfiguredZone>& configuration,
                                                               const std::optional<QList<ZoneDuration>>& durations);
    /// Five zones split at 60, 70, 80 and 90 % of the maximum (at least 1 bpm).
    static HeartRateZones defaultZones(double maxHeartRate);

    /// True when some zone holds more than 0 seconds.
    bool hasRecordedTime() const;
    /// The zone that holds `heartRate` (a rate on an upper bound belongs to the next zone); the last zone above
    /// them all; 1 without zones.
    qint64 zoneNumber(double heartRate) const;

    /// "Zone 3".
    static QString label(qint64 number);
    /// Blue to pink across the zones.
    static QColor color(qint64 number, const QList<HeartRateZone>& zones);
};

} // namespace vexlo
