#pragma once
// The running numbers of one live workout. The controller owns the live copy; the session screen, the live
// activity and the mirror messages from the watch carry copies. Its JSON form crosses devices and processes, so
// it is written key for key: dates as seconds since 2001-01-01 UTC, the optional numbers only when present.
#include "app/foundation/Units.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

namespace vexlo {

struct MetricsModel
{
    QDateTime startTime = QDateTime::currentDateTimeUtc();
    double elapsedTime = 0;              ///< seconds of workout time, paused intervals left out
    std::optional<double> heartRate;     ///< beats per minute, the most recent sample
    std::optional<double> activeEnergy;  ///< kilocalories, cumulative
    std::optional<double> distance;      ///< metres, cumulative
    std::optional<double> stepCount;     ///< steps, cumulative (a float, as the store keeps it)
    std::optional<double> speed;         ///< metres per second, the most recent sample
    QList<double> speedHistory{0.0};     ///< filled only by the watch; a fresh record holds [0]
    QList<double> predictedSpeedHistory; ///< filled only by the watch
    std::optional<QDateTime> lastSpeedUpdateTime;

    /// A fresh record started at `now`.
    static MetricsModel fresh(const QDateTime& now);

    bool operator==(const MetricsModel& other) const;

    QJsonObject toJson() const;
    /// None when a required key is missing or any value has the wrong type; keys of no field are ignored.
    static std::optional<MetricsModel> fromJson(const QJsonObject& object);

    /// The distance tile's number ("%.2f" of kilometres or miles) and its unit ("km" or "miles").
    struct DistanceText
    {
        QString number;
        QString unit;
        bool operator==(const DistanceText&) const = default;
    };
    DistanceText formattedDistance(UnitSystem system) const;
};

size_t qHash(const MetricsModel& metrics, size_t seed = 0) noexcept;

} // namespace vexlo

Q_DECLARE_METATYPE(vexlo::MetricsModel)
