#pragma once
// Places on the map: a coordinate in degrees and a region around a centre.
#include <QList>
#include <QMetaType>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vexlo::maps {

/// A point on the earth: latitude and longitude in degrees (WGS 84), double precision.
struct Coordinate
{
    Q_GADGET
    QML_VALUE_TYPE(coordinate)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)

public:
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Coordinate&) const = default;
};

/// A rectangle of the map: its centre and its height and width in degrees.
struct CoordinateRegion
{
    Coordinate center;
    double latitudeDelta = 0;
    double longitudeDelta = 0;

    bool operator==(const CoordinateRegion&) const = default;
};

/// Routes travel through QML as lists of `Coordinate` values.
QVariantList coordinateValues(const QList<Coordinate>& coordinates);
/// The coordinates of such a list, in order; elements that are no coordinate are skipped.
QList<Coordinate> coordinatesFromValues(const QVariantList& values);
/// Lets QML hand such a list (a script array of coordinates) to a property typed as a list of coordinates.
void registerCoordinateListConversion();

} // namespace vexlo::maps

Q_DECLARE_METATYPE(vexlo::maps::Coordinate)
