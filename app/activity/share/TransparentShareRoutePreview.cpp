/*
 * Turns geographic coordinates into item points and strokes them as a line. The fit runs inside
 * each paint against the item's current size, so no projected points are stored that could go
 * stale. Setters and size changes therefore only have to request a repaint.
 */
#include "app/activity/share/TransparentShareRoutePreview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vexlo::activity {

QList<QPointF> fittedRoutePoints(const QList<maps::Coordinate>& coordinates, QSizeF size)
{
    const qreal width = size.width();
    const qreal height = size.height();
    // The negated comparisons also turn away a NaN width or height, which `<= 0` would let
    // through.
    if (coordinates.size() < 2 || !(width > 0) || !(height > 0))
        return {};

    double minLatitude = coordinates.first().latitude;
    double maxLatitude = minLatitude;
    double minLongitude = coordinates.first().longitude;
    double maxLongitude = minLongitude;
    for (const maps::Coordinate& coordinate : coordinates) {
        minLatitude = std::min(minLatitude, coordinate.latitude);
        maxLatitude = std::max(maxLatitude, coordinate.latitude);
        minLongitude = std::min(minLongitude, coordinate.longitude);
        maxLongitude = std::max(maxLongitude, coordinate.longitude);
    }

    // A degree of longitude is shorter than one of latitude by the cosine of the latitude.
    const double middleLatitude = (minLatitude + maxLatitude) / 2;
    double k = std::cos(middleLatitude * std::numbers::pi / 180);
    if (!(k > 0.0001))
        k = 0.0001;
    // The floors keep the divisions below finite: a route due north has no width at all, and one
    // due east no height.
    double horizontalSpan = k * (maxLongitude - minLongitude);
    double verticalSpan = maxLatitude - minLatitude;
    if (!(horizontalSpan > 0.000001))
        horizontalSpan = 0.000001;
    if (!(verticalSpan > 0.000001))
        verticalSpan = 0.000001;

    // In a 200 by 100 frame the inset is 10, leaving 180 by 80. Spans of 0.02 by 0.02 give scales
    // of 9000 and 4000; the smaller one wins, so the route is drawn 80 by 80 with offsets 60 and
    // 10.
    const double inset = 0.1 * std::min(width, height);
    const double usableWidth = std::max(width - 2 * inset, 1.0);
    const double usableHeight = std::max(height - 2 * inset, 1.0);
    const double scale = std::min(usableWidth / horizontalSpan, usableHeight / verticalSpan);
    const double offsetX = (width - horizontalSpan * scale) / 2;
    const double offsetY = (height - verticalSpan * scale) / 2;

    QList<QPointF> points;
    points.reserve(coordinates.size());
    // Item y grows downwards, so the latitude part is subtracted from the height to put north at
    // the top. Longitude needs the same `k` as the span above, or the route would leave its
    // centred box.
    for (const maps::Coordinate& coordinate : coordinates)
        points.append(QPointF(offsetX + scale * k * (coordinate.longitude - minLongitude),
                              height - (offsetY + scale * (coordinate.latitude - minLatitude))));
    return points;
}

TransparentShareRoutePreview::TransparentShareRoutePreview(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(false);
    setFillColor(Qt::transparent);
}

void TransparentShareRoutePreview::setCoordinates(const QList<maps::Coordinate>& coordinates)
{
    // Setting an equal route neither notifies nor repaints, so a binding that writes the same
    // value back ends here.
    if (coordinates == coordinates_)
        return;
    coordinates_ = coordinates;
    Q_EMIT coordinatesChanged();
    update();
}

void TransparentShareRoutePreview::setLineColor(const QColor& color)
{
    if (color == lineColor_)
        return;
    lineColor_ = color;
    Q_EMIT lineColorChanged();
    update();
}

void TransparentShareRoutePreview::paint(QPainter* painter)
{
    const QList<QPointF> points = fittedRoutePoints(coordinates_, size());
    if (points.size() < 2)
        return;
    QPainterPath path(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    QPen pen(lineColor_, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A route that never moves keeps its round caps as a dot; QPainter's stroker drops a path without length.
    if (std::all_of(points.cbegin(), points.cend(), [&](const QPointF& p) { return p == points.first(); }))
        painter->drawPoint(points.first());
    else
        painter->drawPath(path);
}

void TransparentShareRoutePreview::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    // The base class has to hear of every change. A mere move needs no repaint, because the points
    // are relative to the item.
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace vexlo::activity
