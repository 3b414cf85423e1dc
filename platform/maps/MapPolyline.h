#pragma once
// A line through coordinates, drawn by the map it belongs to.
#include "platform/maps/MapCoordinate.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::maps {

/// A route line on a `MapView`: round caps and joins, a solid colour or a vertical gradient from `strokeColor`
/// at the top of the line to `gradientBottomColor` at its bottom. Fewer than two coordinates draw nothing.
class MapPolyline : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// A list of `coordinate` values, as routes travel through QML.
    Q_PROPERTY(QVariantList coordinates READ coordinateValueList WRITE setCoordinateValues NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)
    /// Invalid (the default) draws the line in `strokeColor` alone.
    Q_PROPERTY(QColor gradientBottomColor READ gradientBottomColor WRITE setGradientBottomColor NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY changed)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY changed)

public:
    explicit MapPolyline(QObject* parent = nullptr) : QObject(parent) {}

    const QList<Coordinate>& coordinates() const { return coordinates_; }
    void setCoordinates(QList<Coordinate> coordinates);
    QVariantList coordinateValueList() const { return coordinateValues(coordinates_); }
    void setCoordinateValues(const QVariantList& values) { setCoordinates(coordinatesFromValues(values)); }

    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor& color);
    QColor gradientBottomColor() const { return gradientBottomColor_; }
    void setGradientBottomColor(const QColor& color);
    qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

Q_SIGNALS:
    void changed();

private:
    QList<Coordinate> coordinates_;
    qreal lineWidth_ = 4;
    QColor strokeColor_{Qt::blue};
    QColor gradientBottomColor_;
    qreal opacity_ = 1;
    bool visible_ = true;
};

} // namespace vexlo::maps
