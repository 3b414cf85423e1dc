#include "app/presentation/surfaces/PaintedShapes.h"

#include "app/presentation/controls/CandyTint.h"
#include "app/presentation/surfaces/ShapePaths.h"

#include <QPainter>
#include <QRadialGradient>

namespace vexlo::presentation {

PaintedShape::PaintedShape(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Perforation tabs stand above the frame; they must not be cut off.
    setClip(false);
}

void PaintedShape::changed()
{
    update();
}

void PaintedShape::setFillColor(const QColor& color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setStrokeColor(const QColor& color)
{
    if (color == m_stroke)
        return;
    m_stroke = color;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, m_lineWidth))
        return;
    m_lineWidth = width;
    Q_EMIT appearanceChanged();
    update();
}

void PaintedShape::setDashPattern(const QList<qreal>& dashes)
{
    if (dashes == m_dashes)
        return;
    m_dashes = dashes;
    Q_EMIT appearanceChanged();
    update();
}

QRectF PaintedShape::frame() const
{
    return {0, 0, std::max(qreal(0), width() - 2 * margin()), std::max(qreal(0), height() - 2 * margin())};
}

void PaintedShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(margin(), margin());
    if (m_fill.alpha() > 0)
        painter->fillPath(shapePath(), m_fill);
    if (m_stroke.alpha() > 0 && m_lineWidth > 0) {
        QPen pen(m_stroke, m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        if (!m_dashes.isEmpty()) {
            // QPen measures dashes in line widths.
            QList<qreal> inWidths;
            for (qreal dash : m_dashes)
                inWidths.append(dash / m_lineWidth);
            if (inWidths.size() % 2 == 1)
                inWidths += inWidths;
            pen.setDashPattern(inWidths);
        }
        painter->strokePath(strokePath(), pen);
    }
}

void NotchedRectangleCanvas::setNotchRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_notchRadius))
        return;
    m_notchRadius = radius;
    Q_EMIT geometryOfPathChanged();
    changed();
}

void NotchedRectangleCanvas::setInsetAmount(qreal inset)
{
    if (qFuzzyCompare(inset, m_inset))
        return;
    m_inset = inset;
    Q_EMIT geometryOfPathChanged();
    changed();
}

void NotchedRectangleCanvas::setStrokeInsideBorder(bool inside)
{
    if (inside == m_strokeInside)
        return;
    m_strokeInside = inside;
    Q_EMIT geometryOfPathChanged();
    changed();
}

QPainterPath NotchedRectangleCanvas::shapePath() const
{
    return notchedRectanglePath(frame(), m_notchRadius, m_inset);
}

QPainterPath NotchedRectangleCanvas::strokePath() const
{
    const qreal extra = m_strokeInside ? lineWidth() / 2 : 0;
    return notchedRectanglePath(frame(), m_notchRadius, m_inset + extra);
}

QPainterPath DashedLineCanvas::shapePath() const
{
    return dashedLinePath(frame());
}

QPainterPath PerforatedEdgeCanvas::shapePath() const
{
    return perforatedEdgePath(frame(), false);
}

QPainterPath PerforatedEdgeTopCanvas::shapePath() const
{
    return perforatedEdgePath(frame(), true);
}

HatchCanvas::HatchCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HatchCanvas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void HatchCanvas::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void HatchCanvas::paint(QPainter* painter)
{
    const QList<QLineF> lines = diagonalHatchLines(size());
    if (lines.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size()), m_radius, m_radius);
        painter->setClipPath(clip);
    }
    QPainterPath path;
    for (const QLineF& line : lines) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    // One stroke of the whole path, so crossings at the frame edge do not darken.
    painter->strokePath(path, QPen(m_color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

TransparencyCheckerboardPattern::TransparencyCheckerboardPattern(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void TransparencyCheckerboardPattern::paint(QPainter* painter)
{
    const QSizeF area = size();
    if (area.isEmpty())
        return;
    painter->fillRect(QRectF(QPointF(0, 0), area), QColor::fromRgbF(0.62f, 0.62f, 0.62f));
    QPainterPath squares;
    for (const QRectF& square : checkerboardSquares(area))
        squares.addRect(square);
    squares.setFillRule(Qt::WindingFill);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(squares, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
}

void PaintedShape::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void HatchCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void TransparencyCheckerboardPattern::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

CandyDiscCanvas::CandyDiscCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CandyDiscCanvas::setCenterColor(const QColor& color)
{
    if (color == m_center)
        return;
    m_center = color;
    Q_EMIT changed();
    update();
}

void CandyDiscCanvas::setEdgeColor(const QColor& color)
{
    if (color == m_edge)
        return;
    m_edge = color;
    Q_EMIT changed();
    update();
}

void CandyDiscCanvas::setRimColor(const QColor& color)
{
    if (color == m_rim)
        return;
    m_rim = color;
    Q_EMIT changed();
    update();
}

void CandyDiscCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void CandyDiscCanvas::paint(QPainter* painter)
{
    const qreal size = std::min(width(), height());
    if (size <= 0)
        return;
    const QRectF disc((width() - size) / 2, (height() - size) / 2, size, size);
    painter->setRenderHint(QPainter::Antialiasing);
    // Beyond the gradient's end radius the edge colour continues flat (pad spread).
    QRadialGradient gradient(disc.topLeft() + Candy::highlightPoint(size), Candy::gradientEndRadius(size));
    gradient.setColorAt(0, m_center);
    gradient.setColorAt(1, m_edge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(disc);
    QPen rim(m_rim, Candy::rimWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter->setPen(rim);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = Candy::rimWidth / 2;
    painter->drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
}

} // namespace vexlo::presentation
