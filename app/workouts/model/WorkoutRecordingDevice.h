#pragma once
// The device that recorded a workout, named for the detail screen: the product name of a known hardware identifier,
// else the device's own name ("Vexlo Simulated Watch"), with a watch or phone symbol.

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
    /// model and name; none when no text names a watch or a phone. A device outside the product table is shown by
    /// its own name, "a watch" or "a phone" when it has none.
    static std::optional<WorkoutRecordingDevice> from(const std::optional<health::Device>& device,
                                                      const health::SourceRevision& sourceRevision);
    static std::optional<WorkoutRecordingDevice> from(const health::Workout& workout);

    /// The marketing name of a hardware identifier ("Watch7,3"), or none.
    static std::optional<QString> productName(const QString& identifier);
};

} // namespace vexlo
