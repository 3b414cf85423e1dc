#pragma once
// A line through coordinates, drawn by the map it belongs to.
#include "platform/maps/MapCoordinate.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vexlo::maps {

/// A route line on a `MapView`: round caps and joins, a solid colour or a vertical gradient from `strokeColor`
/// at the top of the line to `gradientBottomColor` at its bottom. Fewer than two coordinates draw nothing.
///
/// The line keeps its geometry in world points (the projection's, independent of the camera), so a camera move
/// projects nothing again, and a line that grows (a route being recorded) takes its new points with
/// `appendCoordinates`: only those are projected and joined on; what was there stays as it is.
class MapPolyline : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Setting it replaces the whole line.
    Q_PROPERTY(QList<vexlo::maps::Coordinate> coordinates READ coordinates WRITE setCoordinates NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)
    /// Invalid (the default) draws the line in `strokeColor` alone.
    Q_PROPERTY(QColor gradientBottomColor READ gradientBottomColor WRITE setGradientBottomColor NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY changed)
    Q_PROPERTY(bool visible READ isVisible WRITE setVisible NOTIFY changed)

public:
    explicit MapPolyline(QObject* parent = nullptr) : QObject(parent)
    {
        registerCoordinateListConversion();
        connect(this, &MapPolyline::changed, this, [this] { ++revision_; });
    }

    const QList<Coordinate>& coordinates() const { return coordinates_; }
    void setCoordinates(QList<Coordinate> coordinates);
    /// Adds the points after the last one; the earlier points and their geometry stay untouched.
    void appendCoordinates(const QList<Coordinate>& coordinates);
    Q_INVOKABLE void appendCoordinateValues(const QVariantList& values)
    {
        appendCoordinates(coordinatesFromValues(values));
    }

    /// The line through the world points of its coordinates, and their bounds (empty without coordinates).
    const QPainterPath& worldPath() const { return worldPath_; }
    QRectF worldBounds() const { return worldBounds_; }
    /// How many coordinates have been projected into the geometry since the line was made: a measure of the work
    /// its changes cost.
    qsizetype projectedCount() const { return projectedCount_; }
    /// Counts the changes, so that a map strokes the line again only after one.
    quint64 revision() const { return revision_; }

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
    void project(const QList<Coordinate>& coordinates);

    QList<Coordinate> coordinates_;
    QPainterPath worldPath_;
    QRectF worldBounds_;
    qsizetype projectedCount_ = 0;
    quint64 revision_ = 0;
    qreal lineWidth_ = 4;
    QColor strokeColor_{Qt::blue};
    QColor gradientBottomColor_;
    qreal opacity_ = 1;
    bool visible_ = true;
};

} // namespace vexlo::maps
