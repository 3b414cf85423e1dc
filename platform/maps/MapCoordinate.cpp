#include "platform/maps/MapCoordinate.h"

namespace vexlo::maps {

QVariantList coordinateValues(const QList<Coordinate>& coordinates)
{
    QVariantList values;
    values.reserve(coordinates.size());
    for (const auto& coordinate : coordinates)
        values.append(QVariant::fromValue(coordinate));
    return values;
}

QList<Coordinate> coordinatesFromValues(const QVariantList& values)
{
    QList<Coordinate> coordinates;
    coordinates.reserve(values.size());
    for (const auto& value : values) {
        if (value.metaType() == QMetaType::fromType<Coordinate>())
            coordinates.append(value.value<Coordinate>());
    }
    return coordinates;
}

} // namespace vexlo::maps
