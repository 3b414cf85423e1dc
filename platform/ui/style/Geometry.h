#pragma once
// The continuous ("squircle") rounded rectangle, the one outline that the QML shapes, the painted items and
// the shadows all draw. Coordinates in points, origin top-left, y down.
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vexlo::ui {

/// How far along each side a smooth corner of radius 1 reaches.
inline constexpr qreal continuousCornerReach = 1.52866;

/// A rounded rectangle with continuous (curvature-smooth) corners, started at the middle of the right edge and
/// running clockwise, so a trim from 0.75 begins at the middle of the top edge. The radius is clamped to
/// 0 ... half the shorter side (a capsule there); where the smooth corner does not fit along the sides
/// (radius above half the short side / `continuousCornerReach`) the corners are circular arcs. Empty for a
/// rectangle without area.
QPainterPath continuousRoundedRectPath(const QRectF& rect, qreal radius);

/// The path as SVG path data (M, L, C and Z commands), for a QML `PathSvg`.
QString svgPathData(const QPainterPath& path);

/// QML's access to the outline (singleton `Geometry`), so `ContinuousRectangle` draws what the painted items do.
class Geometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    /// SVG path data of the continuous rounded rectangle at (x, y) sized w × h with corner radius r.
    Q_INVOKABLE QString continuousRectPath(qreal x, qreal y, qreal w, qreal h, qreal r) const;
};

} // namespace vexlo::ui
