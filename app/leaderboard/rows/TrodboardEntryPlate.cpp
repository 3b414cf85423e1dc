/*
 * Builds the scene-graph nodes for one board row out of textures shared through SharedTextures.
 * Property changes take one of two paths: a change of look or width marks the row dirty and
 * rebuilds its image nodes, while an entrance step only updates a matrix and an opacity. The draw
 * functions at the top run when a texture has to be made, and each texture's key names the inputs
 * its drawing depends on. The card and divider stay still; glow, circle, medal and flag hang under
 * the moving, fading group.
 */
#include "app/leaderboard/rows/TrodboardEntryPlate.h"

#include "app/leaderboard/rows/TrodboardEmoji.h"
#include "app/presentation/surfaces/SharedTextures.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QSGTransformNode>

#include <cmath>

namespace vexlo::leaderboard {

using presentation::deleteChildNodes;
using presentation::SharedTextures;

namespace {

/// The card's look is the same along a row but for its corners: one slice one point wider than two corners is
/// drawn, and a row stretches its middle column.
constexpr qreal sliceWidth = 2 * TrodboardEntryPlate::cardRadius + 1;
constexpr qreal cardBorder = 0.5;
/// How far the own row's glow reaches from the leading edge before it is gone.
constexpr qreal glowLength = 220;
const QColor glowColor = QColor::fromRgbF(0.93F, 0.47F, 0.18F, 0.18F);
const QColor circleColor = QColor::fromRgbF(0.56F, 0.56F, 0.58F, 0.3F);
constexpr qreal medalSize = 22;
constexpr qreal flagSize = 15;
constexpr qreal flagSpacing = 4;

/// The panel behind a row: it runs on past the row's top unless the row is the first, and past its bottom unless
/// it is the last, so that only the ends are rounded.
QRectF panel(qreal width, bool roundsTop, bool roundsBottom)
{
    // A middle row gets y -20 and height 92, which puts all four rounded corners outside the 52
    // point canvas; a first row that is not the last gets y 0 and height 72, hiding only the
    // bottom ones.
    const qreal over = TrodboardEntryPlate::cardRadius;
    return {0, roundsTop ? 0 : -over, width,
            TrodboardEntryPlate::rowHeight + (roundsTop ? 0 : over) + (roundsBottom ? 0 : over)};
}

QImage drawCardSlice(bool first, bool last, const QColor& fill, const QColor& line, qreal ratio)
{
    QImage image = SharedTextures::canvas({sliceWidth, TrodboardEntryPlate::rowHeight}, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = TrodboardEntryPlate::cardRadius;
    const QRectF outer = panel(sliceWidth, first, last);
    // A hairline border takes one whole pixel, as the scene graph draws a bordered rectangle's.
    presentation::paintBorderedRoundedRect(painter, outer, radius, std::max(cardBorder, 1 / ratio), fill, line);
    return image;
}

QImage drawGlow(bool roundsTop, bool roundsBottom, qreal ratio)
{
    QImage image = SharedTextures::canvas({glowLength, TrodboardEntryPlate::rowHeight}, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal corner = roundsTop || roundsBottom ? TrodboardEntryPlate::cardRadius : 0;
    // Its trailing corners lie past where it has faded out.
    QPainterPath shape;
    // With a corner of 20 the shape is 260 wide, so its right-hand rounding starts at 240, beyond
    // the 220 point canvas.
    shape.addRoundedRect(panel(glowLength + 2 * corner, roundsTop, roundsBottom), corner, corner);
    QLinearGradient gradient(0, 0, glowLength, 0);
    gradient.setColorAt(0, glowColor);
    QColor clear = glowColor;
    clear.setAlphaF(0);
    gradient.setColorAt(1, clear);
    painter.fillPath(shape, gradient);
    return image;
}

QImage drawCircle(qreal ratio)
{
    const qreal side = TrodboardEntryPlate::avatarSide;
    QImage image = SharedTextures::canvas({side, side}, ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(circleColor);
    painter.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

/// Half of a length as a centring anchor takes it, which keeps the centred item on whole points.
qreal anchorHalf(qreal length)
{
    // An odd length is rounded up to a whole half: 27 gives 14, while 52 gives 26. A 27 point box
    // in a 52 point row therefore starts at 12 rather than 12.5.
    return static_cast<int>(length) % 2 != 0 ? (length + 1) / 2 : length / 2;
}

QString flagBit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

/// The plate's nodes: the card, the moving group, the divider.
struct PlateNode : QSGNode
{
    QSGNode* card = new QSGNode;
    QSGTransformNode* motion = new QSGTransformNode;
    QSGOpacityNode* fade = new QSGOpacityNode;
    QSGNode* divider = new QSGNode;

    // Siblings paint in the order they are appended: the card at the back, then the moving group,
    // then the divider on top. Child nodes are deleted with their parent, so deleting the root
    // frees the whole plate.
    PlateNode()
    {
        appendChildNode(card);
        appendChildNode(motion);
        motion->appendChildNode(fade);
        appendChildNode(divider);
    }
};

QSGImageNode* imageNode(QQuickWindow* window, QSGTexture* texture, const QRectF& rect, QSGNode* into)
{
    QSGImageNode* node = window->createImageNode();
    node->setTexture(texture);
    // The texture is shared with other rows, so deleting this node must not delete it.
    node->setOwnsTexture(false);
    node->setFiltering(QSGTexture::Linear);
    node->setRect(rect);
    into->appendChildNode(node);
    return node;
}

} // namespace

TrodboardEntryPlate::TrodboardEntryPlate(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(this, &TrodboardEntryPlate::lookChanged, this, &TrodboardEntryPlate::relay);
    connect(this, &TrodboardEntryPlate::flagChanged, this, &TrodboardEntryPlate::relay);
    connect(this, &QQuickItem::widthChanged, this, &TrodboardEntryPlate::relay);
    // Bypasses relay(), so an entrance frame leaves lookDirty_ alone and keeps the existing image
    // nodes.
    connect(this, &TrodboardEntryPlate::motionChanged, this, &QQuickItem::update);
}

void TrodboardEntryPlate::relay()
{
    lookDirty_ = true;
    update();
}

void TrodboardEntryPlate::setCountryFlag(const QString& flag)
{
    if (flag_ == flag)
        return;
    flag_ = flag;
    Q_EMIT flagChanged();
}

qreal TrodboardEntryPlate::nameX() const
{
    // A flag 20 points wide moves the name from 104 to 128, the gap of 4 included.
    return flag_.isEmpty() ? nameStart : nameStart + TrodboardEmoji::measure(flag_, flagSize).width() + flagSpacing;
}

qreal TrodboardEntryPlate::flagHeight() const
{
    return TrodboardEmoji::measure(flag_, flagSize).height();
}

void TrodboardEntryPlate::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        // Textures belong to one window's scene graph, so a move to another window needs that
        // window's set and a full rebuild.
        textures_ = value.window ? SharedTextures::of(value.window) : nullptr;
        lookDirty_ = true;
    }
    QQuickItem::itemChange(change, value);
}

QSGNode* TrodboardEntryPlate::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    QQuickWindow* window = this->window();
    // Returning null after deleting the old node leaves the item with nothing to draw until it has
    // a window again.
    if (!window || !textures_) {
        delete old;
        return nullptr;
    }
    auto* root = static_cast<PlateNode*>(old);
    if (!root) {
        root = new PlateNode;
        // A new root has empty groups, so they must be filled even if no property changed.
        lookDirty_ = true;
    }
    QMatrix4x4 drop;
    drop.translate(0, static_cast<float>(contentOffset_));
    root->motion->setMatrix(drop);
    root->fade->setOpacity(contentOpacity_);
    // The offset and opacity above are applied on every call; everything below is skipped unless
    // the look changed.
    if (!lookDirty_)
        return root;
    lookDirty_ = false;
    deleteChildNodes(root->card);
    deleteChildNodes(root->fade);
    deleteChildNodes(root->divider);

    const qreal ratio = window->effectiveDevicePixelRatio();
    const qreal w = width();
    // A row narrower than the 41 point slice would give the middle column no room, so it gets
    // neither card nor divider.
    if (drawsCard_ && w >= sliceWidth) {
        // The key carries both end flags, both colours and the ratio because the drawing uses them
        // all; an input left out would let rows with different looks share one picture.
        QSGTexture* slice = textures_->texture(
            SharedTextures::key("card", ratio,
                                {flagBit(isFirst_), flagBit(isLast_), cardColor_.name(QColor::HexArgb),
                                 cardBorderColor_.name(QColor::HexArgb)}),
            [&] { return drawCardSlice(isFirst_, isLast_, cardColor_, cardBorderColor_, ratio); });
        const qreal r = cardRadius;
        const qreal h = rowHeight;
        // Source rectangles are in texture pixels, targets in points. At ratio 2 an 82 pixel wide
        // slice splits into 0 to 40, 40 to 42 and 42 to 82; in a 300 point row the middle 2 pixels
        // stretch from 20 to 280.
        const QSizeF pixels = slice->textureSize();
        const qreal sx = pixels.width() / sliceWidth;
        const qreal sy = pixels.height() / h;
        imageNode(window, slice, {0, 0, r, h}, root->card)->setSourceRect(0, 0, r * sx, h * sy);
        // The middle column, one colour across, is taken without filtering so that nothing from its sides
        // bleeds in.
        QSGImageNode* middle = imageNode(window, slice, {r, 0, w - 2 * r, h}, root->card);
        middle->setSourceRect(r * sx, 0, sx, h * sy);
        middle->setFiltering(QSGTexture::Nearest);
        imageNode(window, slice, {w - r, 0, r, h}, root->card)->setSourceRect((r + 1) * sx, 0, r * sx, h * sy);
        if (!isLast_) {
            QSGRectangleNode* line = window->createRectangleNode();
            line->setRect(dividerX, rowHeight - 1, w - dividerX, 1);
            line->setColor(dividerColor_);
            root->divider->appendChildNode(line);
        }
    }
    if (glows_) {
        // The glow rounds its corners only where the card does; without a card it is a plain strip
        // with square corners.
        const bool roundsTop = drawsCard_ && isFirst_;
        const bool roundsBottom = drawsCard_ && isLast_;
        QSGTexture* glow =
            textures_->texture(SharedTextures::key("glow", ratio, {flagBit(roundsTop), flagBit(roundsBottom)}),
                               [&] { return drawGlow(roundsTop, roundsBottom, ratio); });
        // A row narrower than 220 points squeezes the whole fade into its width instead of cutting
        // it off.
        imageNode(window, glow, {0, 0, std::min(w, glowLength), rowHeight}, root->fade);
    }
    if (showsCircle_) {
        QSGTexture* circle =
            textures_->texture(SharedTextures::key("circle", ratio, {}), [&] { return drawCircle(ratio); });
        imageNode(window, circle, {avatarX, (rowHeight - avatarSide) / 2, avatarSide, avatarSide}, root->fade);
    }
    const auto emoji = [&](const QString& text, qreal size, qreal boxX, qreal boxWidth, bool centred) {
        if (text.isEmpty())
            return;
        QSGTexture* texture = textures_->texture(SharedTextures::key("emoji", ratio, {QString::number(size), text}),
                                                 [&] { return TrodboardEmoji::raster(text, size, ratio); });
        if (!texture)
            return;
        const QSizeF box = TrodboardEmoji::measure(text, size);
        // A medal 25 points wide lands at 12 + 16 - 13 = 15. The flag is not centred, so it starts
        // at boxX and its box width of 0 goes unused.
        const qreal x = centred ? boxX + anchorHalf(boxWidth) - anchorHalf(box.width()) : boxX;
        imageNode(window, texture, {QPointF(x, anchorHalf(rowHeight) - anchorHalf(box.height())), box}, root->fade);
    };
    // Added after the glow and the circle, so the medal and flag paint above them within the same
    // fading group.
    emoji(medal_, medalSize, rankX, rankWidth, true);
    emoji(flag_, flagSize, nameStart, 0, false);
    return root;
}

} // namespace vexlo::leaderboard
