#pragma once
// The small route drawing of the transparent workout image: the route fitted into its frame, north up, with
// the same scale on both axes, stroked as one open line.
#include "platform/maps/MapCoordinate.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::activity {

/// The route's points in a frame of `size`: longitudes shrunk by the cosine of the middle latitude (at least
/// 0.0001, so a route near a pole still draws), each span at least 0.000001 degrees, the limiting axis filled
/// up to a margin of a tenth of the shorter side and the route centred. No points for fewer than two
/// coordinates or a frame without area.
QList<QPointF> fittedRoutePoints(const QList<maps::Coordinate>& coordinates, QSizeF size);

/// Strokes `coordinates` fitted into the item, 4 points wide with round caps and
/// joins, on a clear background; draws nothing for fewer than two points.
class TransparentShareRoutePreview : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QList<vexlo::maps::Coordinate> coordinates READ coordinates WRITE setCoordinates NOTIFY coordinatesChanged)
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)

public:
    explicit TransparentShareRoutePreview(QQuickItem* parent = nullptr);

    QList<maps::Coordinate> coordinates() const { return coordinates_; }
    void setCoordinates(const QList<maps::Coordinate>& coordinates);
    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void coordinatesChanged();
    void lineColorChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QList<maps::Coordinate> coordinates_;
    QColor lineColor_ = Qt::black;
};

} // namespace vexlo::activity
