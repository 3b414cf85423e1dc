#pragma once
// The welcome screen's two drifting glows over its plain background, drawn without a texture: a grid of
// vertex colours, the composite worked out on the CPU at each vertex. Where nothing lies under the glows the
// background and the glows are one opaque pass; over the bands where content lies the background is plain and
// the glows come in a second, blended item drawn above the content, so that they tint it as before.
#include <QColor>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <tuple>

namespace vexlo::presentation {

/// One glow: a blurred disc centred at the item's centre moved by `offset`.
struct WelcomeGlow
{
    QColor color;
    qreal opacity = 1;
    QPointF offset;
};

/// The glows' premultiplied colour at `point` of an item of `size`: the second glow over the first, each a
/// blurred disc of `profile` (as blurredDiscProfile gives it, reaching `extent` from its centre).
QColor welcomeGlowsAt(QPointF point, QSizeF size, const QList<QPair<qreal, qreal>>& profile, qreal extent,
                      const WelcomeGlow& first, const WelcomeGlow& second);

/// The horizontal stripes an item of `height` is cut into at `bands` (each clipped to the item, merged where
/// they overlap), in order from the top: (top, bottom, inside a band).
QList<std::tuple<qreal, qreal, bool>> welcomeGlowStripes(qreal height, const QList<QRectF>& bands);

class WelcomeGlowField : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Opaque under the glows; transparent draws the glows alone over whatever lies below.
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    /// What the glows cover here: true draws them only inside `bands` (and nothing elsewhere), false draws
    /// background and glows outside the bands and the plain background inside them.
    Q_PROPERTY(bool overBands READ overBands WRITE setOverBands NOTIFY changed)
    /// Full-width stripes (only their top and height count) where content lies under the glows.
    Q_PROPERTY(QList<QRectF> bands READ bands WRITE setBands NOTIFY changed)
    Q_PROPERTY(qreal discDiameter READ discDiameter WRITE setDiscDiameter NOTIFY changed)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY changed)
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY changed)
    Q_PROPERTY(qreal firstOpacity READ firstOpacity WRITE setFirstOpacity NOTIFY changed)
    Q_PROPERTY(QPointF firstOffset READ firstOffset WRITE setFirstOffset NOTIFY changed)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY changed)
    Q_PROPERTY(qreal secondOpacity READ secondOpacity WRITE setSecondOpacity NOTIFY changed)
    Q_PROPERTY(QPointF secondOffset READ secondOffset WRITE setSecondOffset NOTIFY changed)

public:
    explicit WelcomeGlowField(QQuickItem* parent = nullptr);

    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    bool overBands() const { return overBands_; }
    void setOverBands(bool over);
    QList<QRectF> bands() const { return bands_; }
    void setBands(const QList<QRectF>& bands);
    qreal discDiameter() const { return diameter_; }
    void setDiscDiameter(qreal diameter);
    qreal blurRadius() const { return blurRadius_; }
    void setBlurRadius(qreal radius);
    QColor firstColor() const { return first_.color; }
    void setFirstColor(const QColor& color);
    qreal firstOpacity() const { return first_.opacity; }
    void setFirstOpacity(qreal opacity);
    QPointF firstOffset() const { return first_.offset; }
    void setFirstOffset(QPointF offset);
    QColor secondColor() const { return second_.color; }
    void setSecondColor(const QColor& color);
    qreal secondOpacity() const { return second_.opacity; }
    void setSecondOpacity(qreal opacity);
    QPointF secondOffset() const { return second_.offset; }
    void setSecondOffset(QPointF offset);

    /// `color` as it shows under the glows where they lie at `point` (in this item's coordinates) now: the tint a
    /// content of that colour takes from them.
    Q_INVOKABLE QColor tinted(const QColor& color, QPointF point) const;

    /// Vertices apart in the grid, in points: the glows' blur is far wider, so the grid cannot be seen.
    static constexpr qreal gridStep = 64;

Q_SIGNALS:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void contentChanged();
    void reprofile();
    QColor background_ = Qt::transparent;
    bool overBands_ = false;
    QList<QRectF> bands_;
    qreal diameter_ = 0;
    qreal blurRadius_ = 0;
    WelcomeGlow first_;
    WelcomeGlow second_;
    qreal extent_ = 0;
    QList<QPair<qreal, qreal>> profile_;
};

} // namespace vexlo::presentation
