/*
 * Sends a three-point route through QVariant values and back, then mixes in a string that merely
 * reads like a coordinate and an invalid QVariant; both must drop out with the order kept.
 */
#include "platform/maps/MapCoordinate.h"

#include <gtest/gtest.h>

namespace vexlo::maps {
namespace {

TEST(MapCoordinate, ListsRoundTripThroughValuesAndSkipWhatIsNoCoordinate)
{
    const QList<Coordinate> route{{52.52, 13.405}, {52.53, 13.41}, {-33.86, 151.21}};
    EXPECT_EQ(coordinatesFromValues(coordinateValues(route)), route);
    auto values = coordinateValues(route);
    values.insert(1, QVariant(QStringLiteral("52.52,13.4")));
    values.append(QVariant());
    EXPECT_EQ(coordinatesFromValues(values), route);
}

} // namespace
} // namespace vexlo::maps
