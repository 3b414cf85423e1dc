#pragma once
// The pictures of a workout card as one item: its bordered, rounded surface, the tinted disc under the kind's
// symbol and, before the glass systems, the soft shadow below. Each picture is drawn once per look and shared by
// the cards of a window, so that a card costs a few scene-graph nodes instead of half a dozen items.
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vexlo::presentation {
class SharedTextures;
}
namespace vexlo::ui {
class ShadowCanvas;
}

namespace vexlo::activity {

class ActivityCardPlate : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// The surface as a rectangle with `radius`, filled and bordered inside its edge.
    Q_PROPERTY(QColor color MEMBER surfaceColor_ NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor MEMBER borderColor_ NOTIFY lookChanged)
    Q_PROPERTY(qreal borderWidth MEMBER borderWidth_ NOTIFY lookChanged)
    /// The disc's colour: a gradient from a lighter tint at its top to this at its bottom, at `discOpacity`.
    Q_PROPERTY(QColor kindColor MEMBER kindColor_ NOTIFY lookChanged)
    Q_PROPERTY(qreal discOpacity MEMBER discOpacity_ NOTIFY discChanged)
    /// The disc's top left corner, in the card.
    Q_PROPERTY(QPointF discPosition MEMBER discPosition_ NOTIFY discChanged)
    /// A soft shadow falls below the card.
    Q_PROPERTY(bool shadowed READ shadowed WRITE setShadowed NOTIFY shadowedChanged)

public:
    static constexpr qreal radius = 20;
    static constexpr qreal discSide = 44;

    explicit ActivityCardPlate(QQuickItem* parent = nullptr);

    bool shadowed() const { return shadow_ != nullptr; }
    void setShadowed(bool shadowed);

    /// The surface and the disc as pictures, as the plate draws them at `ratio` device pixels a point.
    static QImage drawSurface(QSizeF size, const QColor& fill, const QColor& border, qreal borderWidth, qreal ratio);
    static QImage drawDisc(const QColor& color, qreal ratio);

Q_SIGNALS:
    void lookChanged();
    void discChanged();
    void shadowedChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void relay();
    void placeShadow();

    QColor surfaceColor_ = Qt::white;
    QColor borderColor_ = Qt::transparent;
    qreal borderWidth_ = 0;
    QColor kindColor_ = Qt::transparent;
    qreal discOpacity_ = 1;
    QPointF discPosition_;
    ui::ShadowCanvas* shadow_ = nullptr;
    /// The pictures changed since the last frame and are laid again.
    bool lookDirty_ = true;
    QPointer<presentation::SharedTextures> textures_;
};

} // namespace vexlo::activity
