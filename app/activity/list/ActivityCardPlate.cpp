/*
 * Paints a rounded card background and a coloured disc as textured scene-graph nodes, with an
 * optional shadow as a child item below them. Property changes and resizes go through relay(),
 * which marks the look dirty and asks for a frame. updatePaintNode() then rebuilds the image nodes
 * from textures it requests by key from the window's SharedTextures, and with a clean look it
 * returns the old nodes untouched. The nodes only borrow those textures, since one picture can
 * serve several cards.
 */
#include "app/activity/list/ActivityCardPlate.h"

#include "app/presentation/surfaces/SharedTextures.h"
#include "platform/ui/surfaces/ShadowCanvas.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTexture>

#include <cmath>

namespace vexlo::activity {

using presentation::deleteChildNodes;
using presentation::SharedTextures;

namespace {

/// The surface is the same along the card but for its corners: one slice a point wider than two corners is
/// drawn, and the card stretches its middle column.
constexpr qreal sliceWidth = 2 * ActivityCardPlate::radius + 1;

// Uses 16 bits per channel with alpha included, so two colours that differ only in transparency
// get different keys.
QString colorKey(const QColor& color)
{
    return QString::number(color.rgba64(), 16);
}

/// The plate's nodes: the surface's three columns, then the disc under its opacity.
struct PlateNode : QSGNode
{
    QSGNode* surface = new QSGNode;
    QSGOpacityNode* fade = new QSGOpacityNode;

    PlateNode()
    {
        // The order is the stacking order: later siblings are drawn on top, so the disc lies over
        // the surface. Both nodes stay for the life of the root, and only their children are
        // replaced.
        appendChildNode(surface);
        appendChildNode(fade);
    }
};

// An empty rectangle adds no node. That drops the middle column of a card exactly 40 points wide,
// where the two corners of 20 leave nothing between them.
void addImage(QQuickWindow* window, QSGTexture* texture, const QRectF& rect, const QRectF& source, QSGNode* into)
{
    if (!texture || rect.isEmpty())
        return;
    QSGImageNode* node = window->createImageNode();
    node->setTexture(texture);
    // Other cards may still use the texture, so deleting this node must not delete it.
    node->setOwnsTexture(false);
    node->setFiltering(QSGTexture::Linear);
    node->setRect(rect);
    node->setSourceRect(source);
    into->appendChildNode(node);
}

} // namespace

ActivityCardPlate::ActivityCardPlate(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents);
    // The look and disc properties are plain members without setters, so their change signals are
    // what starts a redraw.
    connect(this, &ActivityCardPlate::lookChanged, this, &ActivityCardPlate::relay);
    connect(this, &ActivityCardPlate::discChanged, this, &ActivityCardPlate::relay);
}

void ActivityCardPlate::relay()
{
    lookDirty_ = true;
    update();
}

// The property is stored as the existence of the child, so a plate without a shadow carries no
// extra item.
void ActivityCardPlate::setShadowed(bool shadowed)
{
    if (shadowed == this->shadowed())
        return;
    if (shadowed) {
        // Below the surface, as a sibling drawn first would be.
        shadow_ = new ui::ShadowCanvas(this);
        shadow_->setObjectName(QStringLiteral("shadowCanvas"));
        shadow_->setZ(-1);
        shadow_->setColor(QColor::fromRgbF(0, 0, 0, 0.1F));
        shadow_->setRadius(radius);
        shadow_->setBlur(10);
        // placeShadow() asks the canvas for its spill, so the canvas is configured first. Without
        // this call it would stay unplaced until the next resize.
        placeShadow();
    } else {
        delete shadow_;
        shadow_ = nullptr;
    }
    Q_EMIT shadowedChanged();
}

// The canvas reaches past the card by the spill on every side and sits 5 points lower. With a
// spill of 20, a card of 300 by 100 gets a canvas of 340 by 140 at (-20, -15).
void ActivityCardPlate::placeShadow()
{
    if (!shadow_)
        return;
    const qreal spill = shadow_->spill();
    shadow_->setPosition({-spill, 5 - spill});
    shadow_->setSize({width() + 2 * spill, height() + 2 * spill});
}

void ActivityCardPlate::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The pictures and the shadow are laid in the item's own coordinates, so a mere move needs no
    // work.
    if (newGeometry.size() != oldGeometry.size()) {
        placeShadow();
        relay();
    }
}

void ActivityCardPlate::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        // Textures belong to one window, so entering another means another store and a full
        // rebuild. Leaving a window clears the pointer, and updatePaintNode() then draws nothing.
        textures_ = value.window ? SharedTextures::of(value.window) : nullptr;
        lookDirty_ = true;
    }
    QQuickItem::itemChange(change, value);
}

// At a ratio of 2 a border of 0.25 points is widened to 0.5, one device pixel, while a width of 0
// stays 0.
QImage ActivityCardPlate::drawSurface(QSizeF size, const QColor& fill, const QColor& border, qreal borderWidth,
                                      qreal ratio)
{
    QImage image = SharedTextures::canvas(size, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A hairline border takes one whole pixel, as the scene graph draws a bordered rectangle's.
    const qreal line = borderWidth > 0 ? std::max(borderWidth, 1 / ratio) : 0;
    presentation::paintBorderedRoundedRect(painter, QRectF(QPointF(0, 0), size), radius, line, fill, border);
    return image;
}

QImage ActivityCardPlate::drawDisc(const QColor& color, qreal ratio)
{
    QImage image = SharedTextures::canvas({discSide, discSide}, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, discSide);
    // 120 multiplies the colour's brightness by 1.2, so a black disc stays black from top to
    // bottom.
    gradient.setColorAt(0, color.lighter(120));
    gradient.setColorAt(1, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(0, 0, discSide, discSide));
    return image;
}

// Called while the GUI thread is blocked, which is why the item's members can be read here even
// when rendering has a thread of its own.
QSGNode* ActivityCardPlate::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    QQuickWindow* window = this->window();
    if (!window || !textures_ || width() <= 0 || height() <= 0) {
        // An item that returns null has to delete its old node itself; the children go with it.
        delete old;
        return nullptr;
    }
    auto* root = static_cast<PlateNode*>(old);
    if (!root) {
        root = new PlateNode;
        // The old root can be gone without any property having changed, for instance after the
        // scene graph released its nodes. The flag makes sure that the empty root gets its
        // pictures.
        lookDirty_ = true;
    }
    if (!lookDirty_)
        return root;
    lookDirty_ = false;
    deleteChildNodes(root->surface);
    deleteChildNodes(root->fade);
    const qreal ratio = window->effectiveDevicePixelRatio();
    const qreal w = width();
    const qreal h = height();

    // The key holds the slice's width and not the card's, so cards of 300 and 500 points with the
    // same height and look both ask for the same 41-point picture. A narrower card uses its own
    // width.
    const QSizeF slice(std::min(sliceWidth, w), h);
    QSGTexture* surface = textures_->texture(
        SharedTextures::key("surface", ratio,
                            {colorKey(surfaceColor_), colorKey(borderColor_), QString::number(borderWidth_),
                             QString::number(h), QString::number(slice.width())}),
        [&] { return drawSurface(slice, surfaceColor_, borderColor_, borderWidth_, ratio); });
    if (surface) {
        // The texture's own pixels: the left corners, the middle column stretched, the right corners.
        const qreal corner = std::min(radius, slice.width() / 2);
        // Target rectangles are in points and source rectangles in texture pixels. For a card 300
        // wide at a ratio of 2, the corner is 20 and mid is 1, so pixels 40 to 42 are stretched
        // over 260 points.
        const qreal px = ratio;
        const qreal mid = slice.width() - 2 * corner;
        addImage(window, surface, {0, 0, corner, h}, {0, 0, corner * px, h * px}, root->surface);
        addImage(window, surface, {corner, 0, w - 2 * corner, h}, {corner * px, 0, mid * px, h * px}, root->surface);
        addImage(window, surface, {w - corner, 0, corner, h}, {(corner + mid) * px, 0, corner * px, h * px},
                 root->surface);
    }

    // The node applies the opacity, which is therefore left out of the disc's key: fading the disc
    // needs no new picture.
    root->fade->setOpacity(discOpacity_);
    if (kindColor_.isValid() && kindColor_.alpha() > 0) {
        QSGTexture* disc = textures_->texture(SharedTextures::key("disc", ratio, {colorKey(kindColor_)}),
                                              [&] { return drawDisc(kindColor_, ratio); });
        addImage(window, disc, QRectF(discPosition_, QSizeF(discSide, discSide)),
                 {0, 0, discSide * ratio, discSide * ratio}, root->fade);
    }
    return root;
}

} // namespace vexlo::activity
