/*
 * Draws a ring of dots once into a texture and shows it turning by rotating a scene graph node, so
 * a step costs a new matrix and not a new drawing. An animation sets the step, the step asks for a
 * repaint, and updatePaintNode turns the shared image to match. Window and visibility changes
 * arrive in itemChange, which fetches the window's texture store and starts or stops the
 * animation.
 */
#include "app/leaderboard/rows/TrodboardSpinner.h"

#include "app/presentation/surfaces/SharedTextures.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTransformNode>

#include <cmath>
#include <numbers>

namespace vexlo::leaderboard {

/// One round of the dots, over and over.
class TrodboardSpinner::Turn : public QAbstractAnimation
{
public:
    explicit Turn(TrodboardSpinner* spinner) : spinner_(spinner) { setLoopCount(-1); }
    int duration() const override { return dotCount * stepMs; }

protected:
    // The remainder keeps the step within 0 to 9: a time of 950 gives 9, and 1000 would give 0
    // again.
    void updateCurrentTime(int time) override { spinner_->setStep(time / stepMs % dotCount); }

private:
    TrodboardSpinner* spinner_;
};

TrodboardSpinner::TrodboardSpinner(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    connect(this, &TrodboardSpinner::colorChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::widthChanged, this, &QQuickItem::update);
    connect(this, &QQuickItem::heightChanged, this, &QQuickItem::update);
}

QImage TrodboardSpinner::drawRing(const QColor& color, qreal side, qreal devicePixelRatio)
{
    // The size is in device pixels: a side of 12 at ratio 2 gives 24 by 24. A side that rounds to
    // no pixels gives a null image, which cannot be painted on.
    QImage image((QSizeF(side, side) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal dot = side / 6;
    // The dots' centres lie half a dot inside the edge, so the outer rims just touch the square:
    // side 12 gives dots 2 wide on a radius of 5.
    const qreal ring = side / 2 - dot / 2;
    for (int i = 0; i < dotCount; ++i) {
        // Clockwise from the top; the dots just behind the lead are the fullest of the trail.
        const qreal angle = 2 * std::numbers::pi * i / dotCount - std::numbers::pi / 2;
        QColor shade = color;
        // Dot 0 keeps the full alpha, dot 9 just behind it gets 0.915 of it, and dot 1, the end of
        // the trail, 0.235.
        shade.setAlphaF(color.alphaF() * static_cast<float>(1 - 0.85 * ((dotCount - i) % dotCount) / dotCount));
        painter.setBrush(shade);
        const QPointF centre(side / 2 + ring * std::cos(angle), side / 2 + ring * std::sin(angle));
        painter.drawEllipse(centre, dot / 2, dot / 2);
    }
    return image;
}

void TrodboardSpinner::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        textures_ = value.window ? presentation::SharedTextures::of(value.window) : nullptr;
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        follow();
}

// Defaulted here because the unique_ptr needs the complete Turn to delete it, and the header only
// declares that class.
TrodboardSpinner::~TrodboardSpinner() = default;

void TrodboardSpinner::follow()
{
    if (isVisible() && window()) {
        if (!turn_)
            turn_ = std::make_unique<Turn>(this);
        turn_->start();
    } else if (turn_) {
        turn_->stop();
    }
}

void TrodboardSpinner::setStep(int step)
{
    // The animation ticks far more often than the step changes; this test keeps repaints to one
    // per step.
    if (step_ == step)
        return;
    step_ = step;
    Q_EMIT stepChanged();
    update();
}

QSGNode* TrodboardSpinner::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    QQuickWindow* window = this->window();
    const qreal side = std::min(width(), height());
    if (!window || !textures_ || side <= 0) {
        delete old;
        return nullptr;
    }
    auto* turn = static_cast<QSGTransformNode*>(old);
    if (!turn) {
        turn = new QSGTransformNode;
        QSGImageNode* image = window->createImageNode();
        // The texture belongs to the shared store, so the node must not delete it.
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
        turn->appendChildNode(image);
    }
    const qreal ratio = window->effectiveDevicePixelRatio();
    // The key holds all that the drawing depends on. The step is left out, as the rotation below
    // shows it.
    const QString key = QStringLiteral("spinner@%1|%2|%3").arg(ratio).arg(side).arg(color_.name(QColor::HexArgb));
    QSGTexture* texture = textures_->texture(key, [&] { return drawRing(color_, side, ratio); });
    auto* image = static_cast<QSGImageNode*>(turn->firstChild());
    if (texture && image->texture() != texture)
        image->setTexture(texture);
    const QPointF origin((width() - side) / 2, (height() - side) / 2);
    image->setRect(QRectF(origin, QSizeF(side, side)));
    QMatrix4x4 matrix;
    // Moving to the centre, turning and moving back rotates the ring in place. In an item of 40 by
    // 20 the centre is (20, 10), and step 3 turns it by 108 degrees.
    const auto centre = origin + QPointF(side / 2, side / 2);
    matrix.translate(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
    matrix.rotate(static_cast<float>(360.0 * step_ / dotCount), 0, 0, 1);
    matrix.translate(static_cast<float>(-centre.x()), static_cast<float>(-centre.y()));
    turn->setMatrix(matrix);
    return turn;
}

} // namespace vexlo::leaderboard
