#pragma once
// Route locations as the store keeps them: runs of consecutive locations packed into one value, since a row a
// location spent more on its row than on the location.
#include "platform/health/HealthTypes.h"

#include <QByteArray>

#include <optional>
#include <span>
#include <vector>

namespace vexlo::health::packing {

/// Locations stored in one packed value.
constexpr int locationsPerRun = 256;

/// Packs `locations` (times and every figure exactly as given, NaN and negative zero included). A figure keeps only
/// the bytes in which it differs from the same figure of the location before (a track moves little from one
/// second to the next), or one byte when it is a small whole number (an accuracy, a course of -1); a time, the
/// milliseconds since the one before it.
QByteArray packLocations(std::span<const Location> locations);

/// The locations of a packed value; none when it is not one (cut short, or of another format).
std::optional<std::vector<Location>> unpackLocations(const QByteArray& packed);

} // namespace vexlo::health::packing
