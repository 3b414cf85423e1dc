#pragma once
// A QML item pinned to a coordinate of the map it sits in.
#include "platform/maps/MapCoordinate.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::maps {

/// A child of a `MapView` whose centre the map keeps on `coordinate`; its children are what it shows (a start
/// marker, the user-location dot). Give it a size: the centre of that size is the anchor.
class MapAnnotation : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::maps::Coordinate coordinate READ coordinate WRITE setCoordinate NOTIFY coordinateChanged)

public:
    explicit MapAnnotation(QQuickItem* parent = nullptr);

    Coordinate coordinate() const { return coordinate_; }
    void setCoordinate(Coordinate coordinate);

Q_SIGNALS:
    void coordinateChanged();

private:
    Coordinate coordinate_;
};

} // namespace vexlo::maps
