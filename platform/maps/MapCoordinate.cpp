/*
 * Converts coordinate lists to and from the variant lists QML works with, and registers the second
 * direction with Qt's meta-type system so that it is applied implicitly.
 */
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
        // The type must match exactly: a script object with latitude and longitude fields is
        // dropped, so the result may be shorter than the input.
        if (value.metaType() == QMetaType::fromType<Coordinate>())
            coordinates.append(value.value<Coordinate>());
    }
    return coordinates;
}

void registerCoordinateListConversion()
{
    // The static makes repeated calls harmless, and the query first avoids registering the same
    // converter twice, which Qt refuses.
    static const bool registered = [] {
        return QMetaType::hasRegisteredConverterFunction<QVariantList, QList<Coordinate>>() ||
               QMetaType::registerConverter<QVariantList, QList<Coordinate>>(&coordinatesFromValues);
    }();
    Q_UNUSED(registered);
}

} // namespace vexlo::maps
