#pragma once
// The device that recorded a workout, named for the detail screen ("Apple Watch Series 9" with a watch symbol).

#include "platform/health/HealthTypes.h"

#include <QString>

#include <optional>

namespace vexlo {

struct WorkoutRecordingDevice
{
    QString displayName;
    QString symbolName; ///< "applewatch" or "iphone"

    bool operator==(const WorkoutRecordingDevice&) const = default;

    /// From the sample's device hardware version and its source revision's product type, then the device's
    /// model and name; none when no text names a watch or a phone.
    static std::optional<WorkoutRecordingDevice> from(const std::optional<health::Device>& device,
                                                      const health::SourceRevision& sourceRevision);
    static std::optional<WorkoutRecordingDevice> from(const health::Workout& workout);

    /// The marketing name of a hardware identifier ("Watch7,3"), or none.
    static std::optional<QString> productName(const QString& identifier);
};

} // namespace vexlo
