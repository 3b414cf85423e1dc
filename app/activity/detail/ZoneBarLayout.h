#pragma once
// Where the track, fill and label of a zone bar go: the pale track across the width, the fill over the share, and the
// optional label just after the end of the fill, all centred on the bounds' mid line.
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vexlo::activity {

/// The bar's size: the offered width (0 when open) and the offered height (16 when open).
QSizeF zoneBarSize(std::optional<double> proposedWidth, std::optional<double> proposedHeight);

struct ZoneBarPlacement
{
    QRectF track;
    QRectF fill;
    QPointF labelOrigin; ///< top-leading corner of the label at its own height
};

/// The fill covers `fraction` clamped to 0...1 (not a number counts as 0); the label starts 4 points after it and
/// is not pulled back inside the bounds.
ZoneBarPlacement placeZoneBar(const QRectF& bounds, double fraction, double barHeight, double labelHeight);

/// Places its visible children by order: the first as the track, the second as the fill, the third (if any) as
/// the label at its implicit size. With fewer than two nothing is placed. Draws nothing itself.
class ZoneBarLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal fraction READ fraction WRITE setFraction NOTIFY fractionChanged)
    Q_PROPERTY(qreal barHeight READ barHeight WRITE setBarHeight NOTIFY barHeightChanged)
    /// The text that goes after the fill; an absent value (undefined, null) asks for no label.
    Q_PROPERTY(QVariant durationLabel READ durationLabel WRITE setDurationLabel NOTIFY durationLabelChanged)
    Q_PROPERTY(bool hasDurationLabel READ hasDurationLabel NOTIFY durationLabelChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationLabelChanged)

public:
    explicit ZoneBarLayout(QQuickItem* parent = nullptr);

    qreal fraction() const { return fraction_; }
    void setFraction(qreal fraction);
    qreal barHeight() const { return barHeight_; }
    void setBarHeight(qreal height);

    QVariant durationLabel() const { return durationLabel_; }
    void setDurationLabel(const QVariant& label);
    bool hasDurationLabel() const { return hasLabel(durationLabel_); }
    QString durationText() const { return hasDurationLabel() ? durationLabel_.toString() : QString(); }

    /// Whether a `durationLabel` value asks for a label: any text does, an absent value does not.
    static bool hasLabel(const QVariant& durationLabel);

Q_SIGNALS:
    void fractionChanged();
    void barHeightChanged();
    void durationLabelChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void updatePolish() override;

private:
    void watch(QQuickItem* child);

    qreal fraction_ = 0;
    qreal barHeight_ = 8;
    QVariant durationLabel_;
};

} // namespace vexlo::activity
