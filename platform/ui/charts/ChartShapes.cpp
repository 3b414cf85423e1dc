/*
 * Paints two round chart pieces, a ring of sectors and a partly drawn outline, each from paths
 * computed afresh on every paint. Setters store a value and emit `changed`, which the constructors
 * connect to `update()`, so a property change leads to a repaint without further calls. The
 * geometry sits in const methods apart from painting and depends only on the item's size and its
 * properties.
 */
#include "platform/ui/charts/ChartShapes.h"

#include "platform/ui/charts/ChartMath.h"
#include "platform/ui/style/Geometry.h"

#include <QJSValue>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace vexlo::ui {

SectorRing::SectorRing(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SectorRing::changed, this, [this] { update(); });
}

// Emits on every assignment without comparing, unlike the other setters, so assigning an equal
// list repaints too.
void SectorRing::setSectors(const QVariantList& sectors)
{
    sectors_ = sectors;
    Q_EMIT changed();
}

void SectorRing::setInnerRadiusRatio(qreal ratio)
{
    if (innerRatio_ != ratio) {
        innerRatio_ = ratio;
        Q_EMIT changed();
    }
}

void SectorRing::setAngularGap(qreal gap)
{
    if (gap_ != gap) {
        gap_ = gap;
        Q_EMIT changed();
    }
}

void SectorRing::setCornerRadius(qreal radius)
{
    if (cornerRadius_ != radius) {
        cornerRadius_ = radius;
        Q_EMIT changed();
    }
}

// Values and colours are collected in step, one of each per entry, so that index `i` means the
// same sector in `angles` and `colors`. Entries without extent must therefore stay in the lists
// and be skipped later. Values 3, 0 and 1 give sectors of 270 and 90 degrees, and the third colour
// still belongs to the second one drawn.
std::vector<std::pair<QPainterPath, QColor>> SectorRing::sectorShapes() const
{
    std::vector<double> values;
    std::vector<QColor> colors;
    for (const QVariant& entry : sectors_) {
        // List elements coming from QML can arrive as wrapped JS values, which have to be turned
        // into plain variants before their fields can be read as a map.
        const QVariant v =
            entry.metaType() == QMetaType::fromType<QJSValue>() ? entry.value<QJSValue>().toVariant() : entry;
        const QVariantMap map = v.toMap();
        values.push_back(map.value(QStringLiteral("value")).toDouble());
        const QVariant color = map.value(QStringLiteral("color"));
        colors.push_back(color.metaType() == QMetaType::fromType<QColor>() ? color.value<QColor>()
                                                                           : QColor::fromString(color.toString()));
    }
    const auto angles = chart::sectorAngles(values);
    const qreal outer = std::min(width(), height()) / 2;
    const QPointF center(width() / 2, height() / 2);
    std::vector<std::pair<QPainterPath, QColor>> shapes;
    // A single sector is a whole ring: no gap to leave against itself.
    int drawn = 0;
    for (const auto& [start, end] : angles)
        drawn += end > start;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const auto [start, end] = angles[i];
        // Written as a negation so that a NaN angle is skipped as well, matching the count above.
        if (!(end > start))
            continue;
        QPainterPath path;
        if (drawn == 1) {
            // Two ellipses in one path leave a hole, since QPainterPath fills by the odd-even rule
            // unless told otherwise. With a ratio of 0 the second is left out and the disc is
            // solid.
            path.addEllipse(center, outer, outer);
            if (innerRatio_ > 0)
                path.addEllipse(center, outer * innerRatio_, outer * innerRatio_);
        } else {
            path = chart::sectorPath(center, outer * std::clamp(innerRatio_, 0.0, 1.0), outer, start, end, gap_,
                                     cornerRadius_);
        }
        // A sector narrower than its gap can come back empty and gets no shape, so the result may
        // be shorter than the number of positive values.
        if (!path.isEmpty())
            shapes.emplace_back(path, colors[i]);
    }
    return shapes;
}

void SectorRing::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    for (const auto& [path, color] : sectorShapes())
        painter->fillPath(path, color);
}

TrimmedStroke::TrimmedStroke(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &TrimmedStroke::changed, this, [this] { update(); });
}

void TrimmedStroke::setOutline(Outline outline)
{
    if (outline_ != outline) {
        outline_ = outline;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setCornerRadius(qreal radius)
{
    if (cornerRadius_ != radius) {
        cornerRadius_ = radius;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setFrom(qreal from)
{
    if (from_ != from) {
        from_ = from;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setTo(qreal to)
{
    if (to_ != to) {
        to_ = to;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setLineWidth(qreal width)
{
    if (lineWidth_ != width) {
        lineWidth_ = width;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setColor(const QColor& color)
{
    if (color_ != color) {
        color_ = color;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setRoundCaps(bool round)
{
    if (roundCaps_ != round) {
        roundCaps_ = round;
        Q_EMIT changed();
    }
}

void TrimmedStroke::setInset(qreal inset)
{
    if (inset_ != inset) {
        inset_ = inset;
        Q_EMIT changed();
    }
}

// The stroke is centred on this path, so half the line width falls outside it; an inset of half
// the line width keeps the stroke within the item. A 100 by 60 item with inset 5 gives a 90 by 50
// box, and so an ellipse with radii 45 and 25.
QPainterPath TrimmedStroke::outlinePath() const
{
    const QRectF box = QRectF(0, 0, width(), height()).adjusted(inset_, inset_, -inset_, -inset_);
    if (box.width() <= 0 || box.height() <= 0)
        return {};
    if (outline_ == RoundedRectangle)
        return continuousRoundedRectPath(box, cornerRadius_);
    // From 3 o'clock, clockwise on screen, as the platform's circle runs.
    QPainterPath path;
    const QPointF c = box.center();
    const qreal rx = box.width() / 2;
    const qreal ry = box.height() / 2;
    // About one segment per point of circumference, measured on the larger radius. Radius 50 gives
    // 315 steps; radius 2 would give 13 and is raised to 16, while very large outlines stop at
    // 2048.
    const int steps = std::clamp(int(std::ceil(2 * std::numbers::pi * std::max(rx, ry))), 16, 2048);
    path.moveTo(c.x() + rx, c.y());
    for (int i = 1; i <= steps; ++i) {
        // With y pointing down, a growing angle runs clockwise. The last step reaches a full turn,
        // so the outline ends where it began.
        const double a = 2 * std::numbers::pi * i / steps;
        path.lineTo(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
    return path;
}

QPainterPath TrimmedStroke::trimmed() const
{
    return chart::trimmedPath(outlinePath(), from_, to_);
}

void TrimmedStroke::paint(QPainter* painter)
{
    const QPainterPath piece = trimmed();
    // The width check matters because Qt draws a pen of width 0 as a one-pixel line instead of
    // nothing.
    if (piece.isEmpty() || lineWidth_ <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Round caps reach half the line width beyond both ends of the piece, so it looks slightly
    // longer than its fraction; flat caps end exactly there.
    QPen pen(color_, lineWidth_, Qt::SolidLine, roundCaps_ ? Qt::RoundCap : Qt::FlatCap,
             roundCaps_ ? Qt::RoundJoin : Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->strokePath(piece, pen);
}

} // namespace vexlo::ui
