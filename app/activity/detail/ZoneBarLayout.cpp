/*
 * Lays out up to three child items as a track, a partial fill and a trailing label. placeZoneBar()
 * does the arithmetic on plain rectangles, and updatePolish() applies its result to the visible
 * children. Changes of the fraction, the height, the geometry or the children call polish()
 * instead of moving items at once, so several changes before a frame cost one pass.
 */
#include "app/activity/detail/ZoneBarLayout.h"

#include <algorithm>
#include <cmath>

namespace vexlo::activity {

QSizeF zoneBarSize(std::optional<double> proposedWidth, std::optional<double> proposedHeight)
{
    return {proposedWidth.value_or(0), proposedHeight.value_or(16)};
}

// With bounds of 200 by 16, a fraction of 0.25, a bar height of 8 and a label height of 12, the
// mid line is at y 8. The track then starts at y 4, the fill is 50 wide, and the label's corner is
// at (54, 2).
ZoneBarPlacement placeZoneBar(const QRectF& bounds, double fraction, double barHeight, double labelHeight)
{
    // NaN is caught first because std::clamp() would hand it back, and every position after it
    // would be NaN too.
    const double share = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const double width = bounds.width();
    const double fillWidth = share * width;
    const double top = bounds.center().y() - barHeight * 0.5;
    ZoneBarPlacement placement;
    placement.track = QRectF(bounds.left(), top, width, barHeight);
    placement.fill = QRectF(bounds.left(), top, fillWidth, barHeight);
    placement.labelOrigin = QPointF(bounds.left() + fillWidth + 4, bounds.center().y() - labelHeight * 0.5);
    return placement;
}

ZoneBarLayout::ZoneBarLayout(QQuickItem* parent) : QQuickItem(parent)
{
    // The size the bar takes when its container leaves it open.
    const QSizeF open = zoneBarSize(std::nullopt, std::nullopt);
    // This gives 0 by 16, so the bar has a height of its own but gets its length from whoever sets
    // its width.
    setImplicitSize(open.width(), open.height());
}

void ZoneBarLayout::setFraction(qreal fraction)
{
    // Compared bitwise-equal so a NaN set twice does not loop.
    if (fraction == fraction_ || (std::isnan(fraction) && std::isnan(fraction_)))
        return;
    fraction_ = fraction;
    polish();
    Q_EMIT fractionChanged();
}

void ZoneBarLayout::setBarHeight(qreal height)
{
    if (height == barHeight_)
        return;
    barHeight_ = height;
    polish();
    Q_EMIT barHeightChanged();
}

void ZoneBarLayout::setDurationLabel(const QVariant& label)
{
    // QVariant can call numbers of different types equal, such as 1 and 1.0, so the type is
    // compared as well. No polish() follows: the layout reads the label child, whose implicit size
    // is watched, and not this value.
    if (label == durationLabel_ && label.metaType() == durationLabel_.metaType())
        return;
    durationLabel_ = label;
    Q_EMIT durationLabelChanged();
}

// The test is on the type alone, so a number does not ask for a label.
bool ZoneBarLayout::hasLabel(const QVariant& durationLabel)
{
    return durationLabel.metaType().id() == QMetaType::QString;
}

void ZoneBarLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    polish();
}

void ZoneBarLayout::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Cuts all of the child's connections to this item, so a child moved elsewhere no longer
        // triggers a layout here, and adding it back does not connect it twice.
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
}

// Visibility decides which child takes which role, and the implicit size matters for the label.
// All children are watched because hiding one can turn another into the label or out of it.
void ZoneBarLayout::watch(QQuickItem* child)
{
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
}

// Hidden children are dropped before the roles are given out: hiding the first of three makes the
// second the track and the third the fill.
void ZoneBarLayout::updatePolish()
{
    QList<QQuickItem*> children;
    for (QQuickItem* child : childItems()) {
        if (child->isVisible())
            children.append(child);
    }
    if (children.size() < 2)
        return;
    const double labelHeight = children.size() > 2 ? children.at(2)->implicitHeight() : 0;
    const ZoneBarPlacement placement =
        placeZoneBar(QRectF(0, 0, width(), height()), fraction_, barHeight_, labelHeight);
    children.at(0)->setPosition(placement.track.topLeft());
    children.at(0)->setSize(placement.track.size());
    children.at(1)->setPosition(placement.fill.topLeft());
    children.at(1)->setSize(placement.fill.size());
    if (children.size() > 2) {
        QQuickItem* label = children.at(2);
        label->setPosition(placement.labelOrigin);
        label->setSize(QSizeF(label->implicitWidth(), label->implicitHeight()));
    }
}

} // namespace vexlo::activity
