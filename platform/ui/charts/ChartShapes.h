#pragma once
// The round chart pieces: a ring of sectors and a stroke trimmed to a fraction of its outline (progress rings,
// gauges and the progress glow around a card).
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace vexlo::ui {

/// A ring (or pie) of sectors proportional to their values, clockwise from the top, centred in the item:
///     SectorRing { width: 120; height: 120; innerRadiusRatio: 0.5; angularGap: 1; cornerRadius: 4
///                  sectors: [{value: 12, color: "#ff9500"}, {value: 5, color: Colors.blue}] }
/// Sectors whose value is not positive are left out.
class SectorRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sectors READ sectors WRITE setSectors NOTIFY changed)
    /// The inner radius as a fraction of the outer one (half the item's shorter side); 0 for a pie.
    Q_PROPERTY(qreal innerRadiusRatio READ innerRadiusRatio WRITE setInnerRadiusRatio NOTIFY changed)
    /// Points between neighbouring sectors, the same width from the hole to the rim.
    Q_PROPERTY(qreal angularGap READ angularGap WRITE setAngularGap NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)

public:
    explicit SectorRing(QQuickItem* parent = nullptr);

    QVariantList sectors() const { return sectors_; }
    void setSectors(const QVariantList& sectors);
    qreal innerRadiusRatio() const { return innerRatio_; }
    void setInnerRadiusRatio(qreal ratio);
    qreal angularGap() const { return gap_; }
    void setAngularGap(qreal gap);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

    /// The outline and colour of each drawn sector, in the item's coordinates.
    std::vector<std::pair<QPainterPath, QColor>> sectorShapes() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    QVariantList sectors_;
    qreal innerRatio_ = 0.5;
    qreal gap_ = 0;
    qreal cornerRadius_ = 0;
};

/// A stroke along an outline from fraction `from` to fraction `to` of its length. The circle starts at the
/// right (3 o'clock) and runs clockwise, so a ring that starts at the top is rotated by -90 degrees; the
/// rounded rectangle (continuous corners) starts at the middle of its right edge, so 0.75 is the middle of
/// the top edge. The outline follows the item's bounds moved in by `inset`.
class TrimmedStroke : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Outline outline READ outline WRITE setOutline NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY changed)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY changed)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool roundCaps READ roundCaps WRITE setRoundCaps NOTIFY changed)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY changed)

public:
    enum Outline { Circle, RoundedRectangle };
    Q_ENUM(Outline)

    explicit TrimmedStroke(QQuickItem* parent = nullptr);

    Outline outline() const { return outline_; }
    void setOutline(Outline outline);
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal from() const { return from_; }
    void setFrom(qreal from);
    qreal to() const { return to_; }
    void setTo(qreal to);
    qreal lineWidth() const { return lineWidth_; }
    void setLineWidth(qreal width);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool roundCaps() const { return roundCaps_; }
    void setRoundCaps(bool round);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);

    /// The whole outline and the drawn piece of it, in the item's coordinates.
    QPainterPath outlinePath() const;
    QPainterPath trimmed() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();

private:
    Outline outline_ = Circle;
    qreal cornerRadius_ = 0;
    qreal from_ = 0;
    qreal to_ = 1;
    qreal lineWidth_ = 1;
    QColor color_ = Qt::black;
    bool roundCaps_ = true;
    qreal inset_ = 0;
};

} // namespace vexlo::ui
