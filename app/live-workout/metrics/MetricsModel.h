#pragma once
// The running numbers of one live workout. The controller owns the live copy; the session screen, the live
// activity and the mirror messages from the watch carry copies. Its JSON form crosses devices and processes, so
// it is the health platform's one coding of the record (WorkoutMirrorCoding.h), which the device tool checks
// messages with too.
#include "app/foundation/Units.h"
#include "platform/health/WorkoutMirrorCoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>

#include <optional>

namespace vexlo {

struct MetricsModel : health::WorkoutMetricsRecord
{
    /// A fresh record started at `now`.
    static MetricsModel fresh(const QDateTime& now);

    bool operator==(const MetricsModel& other) const;

    QJsonObject toJson() const;
    /// None when a required key is missing or any value has the wrong type; keys of no field are ignored.
    static std::optional<MetricsModel> fromJson(const QJsonObject& object);
    static MetricsModel from(const health::WorkoutMetricsRecord& record) { return MetricsModel{record}; }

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
