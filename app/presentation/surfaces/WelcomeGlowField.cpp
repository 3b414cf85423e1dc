/*
 * Draws two blurred discs of colour as vertex colours, either mixed into the background or alone
 * above content. Setters store a value and end in contentChanged(), which notifies and schedules a
 * repaint; the disc size and blur first go through reprofile(), which renews the opacity profile
 * and its reach. On repaint, updatePaintNode() cuts the item into stripes at the bands, gives each
 * stripe a grid, a flat quad or nothing, and asks glowsAt() for the colour at each grid vertex.
 * tinted() uses that same function, so colours worked out for content agree with the drawn glows.
 */
#include "app/presentation/surfaces/WelcomeGlowField.h"

#include "app/presentation/surfaces/GlowItems.h"
#include "app/presentation/surfaces/Premultiplied.h"
#include "platform/core/Assign.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

namespace {

/// Opacity of the profile at `t` of its reach, between its samples; nothing past its reach.
qreal profileAt(const QList<QPair<qreal, qreal>>& profile, qreal t)
{
    if (profile.isEmpty() || t >= 1)
        return 0;
    const qsizetype last = profile.size() - 1;
    // Samples count as evenly spaced, and the first value of each pair is not read. With five
    // samples, t = 0.6 gives at = 2.4, so the result is 60% of sample 2 and 40% of sample 3.
    const qreal at = std::max(t, qreal(0)) * qreal(last);
    // Stopping at last - 1 keeps i + 1 inside the list, which therefore needs two samples or more.
    const qsizetype i = std::min(static_cast<qsizetype>(at), last - 1);
    const qreal f = at - qreal(i);
    return profile.at(i).second * (1 - f) + profile.at(i + 1).second * f;
}

Premultiplied glowsAt(QPointF point, QSizeF size, const QList<QPair<qreal, qreal>>& profile, qreal extent,
                      const WelcomeGlow& first, const WelcomeGlow& second)
{
    // Guards the division by extent below; until a disc size and blur have given a reach there is
    // no glow.
    if (!(extent > 0))
        return {};
    const QPointF centre(size.width() / 2, size.height() / 2);
    const auto one = [&](const WelcomeGlow& glow) {
        const QPointF d = point - centre - glow.offset;
        return Premultiplied::of(glow.color, glow.opacity * profileAt(profile, std::hypot(d.x(), d.y()) / extent));
    };
    return one(second).over(one(first));
}

} // namespace

QColor welcomeGlowsAt(QPointF point, QSizeF size, const QList<QPair<qreal, qreal>>& profile, qreal extent,
                      const WelcomeGlow& first, const WelcomeGlow& second)
{
    // The channels stay multiplied by alpha in the returned QColor, unlike in tinted(), which
    // divides them out.
    const Premultiplied p = glowsAt(point, size, profile, extent, first, second);
    return QColor::fromRgbF(float(p.r), float(p.g), float(p.b), float(p.a));
}

// Works in three steps: clip the bands, merge them, then walk down and fill the gaps. Height 100
// with bands 10 to 30, 20 to 40 and 90 to 120 gives 0 to 10 outside, 10 to 40 inside, 40 to 90
// outside and 90 to 100 inside. The height must not be negative, since clamp needs its bounds in
// order.
QList<std::tuple<qreal, qreal, bool>> welcomeGlowStripes(qreal height, const QList<QRectF>& bands)
{
    QList<QPair<qreal, qreal>> spans;
    for (const QRectF& band : bands) {
        const qreal top = std::clamp(band.top(), qreal(0), height);
        const qreal bottom = std::clamp(band.bottom(), qreal(0), height);
        // Drops bands that are empty or lie wholly outside the item.
        if (bottom > top)
            spans.append({top, bottom});
    }
    // Merging compares each span with the last merged one only, which works because they come
    // sorted by their top.
    std::sort(spans.begin(), spans.end());
    QList<QPair<qreal, qreal>> merged;
    for (const auto& span : std::as_const(spans)) {
        // Bands that merely touch are joined too; the max keeps a band lying inside a longer one
        // from shortening it.
        if (!merged.isEmpty() && span.first <= merged.last().second)
            merged.last().second = std::max(merged.last().second, span.second);
        else
            merged.append(span);
    }
    QList<std::tuple<qreal, qreal, bool>> stripes;
    qreal y = 0;
    for (const auto& [top, bottom] : std::as_const(merged)) {
        if (top > y)
            stripes.append({y, top, false});
        stripes.append({top, bottom, true});
        y = bottom;
    }
    if (height > y)
        stripes.append({y, height, false});
    return stripes;
}

WelcomeGlowField::WelcomeGlowField(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode().
    setFlag(ItemHasContents);
}

void WelcomeGlowField::contentChanged()
{
    Q_EMIT changed();
    update();
}

void WelcomeGlowField::setBackgroundColor(const QColor& color)
{
    if (assign(background_, color))
        contentChanged();
}

void WelcomeGlowField::setOverBands(bool over)
{
    if (assign(overBands_, over))
        contentChanged();
}

void WelcomeGlowField::setBands(const QList<QRectF>& bands)
{
    if (assign(bands_, bands))
        contentChanged();
}

void WelcomeGlowField::setDiscDiameter(qreal diameter)
{
    // The tolerance is relative, so against 0 only an exact 0 counts as equal and the first real
    // diameter always gets through.
    if (qFuzzyCompare(diameter, diameter_))
        return;
    diameter_ = diameter;
    reprofile();
}

void WelcomeGlowField::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(radius, blurRadius_))
        return;
    blurRadius_ = radius;
    reprofile();
}

void WelcomeGlowField::reprofile()
{
    // Profile and reach belong together, as glowsAt() divides distances by extent_ before it looks
    // them up; colours, opacities and offsets change neither.
    profile_ = blurredDiscProfileOfSize(diameter_, blurRadius_, &extent_);
    contentChanged();
}

void WelcomeGlowField::setFirstColor(const QColor& color)
{
    if (assign(first_.color, color))
        contentChanged();
}

void WelcomeGlowField::setFirstOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, first_.opacity))
        return;
    first_.opacity = opacity;
    contentChanged();
}

void WelcomeGlowField::setFirstOffset(QPointF offset)
{
    if (assign(first_.offset, offset))
        contentChanged();
}

void WelcomeGlowField::setSecondColor(const QColor& color)
{
    if (assign(second_.color, color))
        contentChanged();
}

void WelcomeGlowField::setSecondOpacity(qreal opacity)
{
    if (qFuzzyCompare(opacity, second_.opacity))
        return;
    second_.opacity = opacity;
    contentChanged();
}

void WelcomeGlowField::setSecondOffset(QPointF offset)
{
    if (assign(second_.offset, offset))
        contentChanged();
}

// Puts the glows over the colour whatever the bands and overBands say, with the item's present
// size and offsets.
QColor WelcomeGlowField::tinted(const QColor& color, QPointF point) const
{
    const Premultiplied p =
        glowsAt(point, QSizeF(width(), height()), profile_, extent_, first_, second_).over(Premultiplied::of(color));
    if (p.a <= 0)
        return QColor(Qt::transparent);
    // QColor expects channels not multiplied by alpha, so they are divided by it: red 0.2 at alpha
    // 0.5 becomes 0.4. The check above keeps alpha 0 out of the division.
    return QColor::fromRgbF(float(p.r / p.a), float(p.g / p.a), float(p.b / p.a), float(p.a));
}

void WelcomeGlowField::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in item coordinates, so a mere move needs no new ones.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// Runs on the render thread while the GUI thread is blocked, which lets it read the item's fields
// without a lock. A returned null tells the scene graph that the item has no node, so the old one
// is deleted first.
QSGNode* WelcomeGlowField::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QSizeF size(width(), height());
    if (size.isEmpty()) {
        delete old;
        return nullptr;
    }
    const Premultiplied background = Premultiplied::of(background_);
    // Which stripes carry a grid of colours, which one flat quad, which nothing.
    struct Stripe
    {
        qreal top, bottom;
        bool grid;
        bool withBackground;
        QList<qreal> ys = {};
    };
    QList<Stripe> stripes;
    // Over the bands only the glows are drawn, without background. Otherwise the space between
    // bands gets glows mixed with the background, and the bands get the plain background unless it
    // is fully transparent.
    for (const auto& [top, bottom, inBand] : welcomeGlowStripes(size.height(), bands_)) {
        if (overBands_ && inBand)
            stripes.append({top, bottom, true, false});
        else if (!overBands_ && !inBand)
            stripes.append({top, bottom, true, true});
        else if (!overBands_ && inBand && background.a > 0)
            stripes.append({top, bottom, false, true});
    }
    // Width 200 needs ceil(200 / 64) + 1 = 5 columns, at 0, 64, 128, 192 and 200.
    const int columns = static_cast<int>(std::ceil(size.width() / gridStep)) + 1;
    const auto rowsOf = [](const Stripe& s) {
        if (!s.grid)
            return QList<qreal>{s.top, s.bottom};
        QList<qreal> ys{s.top};
        // Inner rows lie on multiples of 64 from the item's top, strictly below the stripe's own
        // top, so no row is doubled. A stripe from 100 to 200 gets rows at 100, 128, 192 and 200.
        for (qreal y = (std::floor(s.top / gridStep) + 1) * gridStep; y < s.bottom; y += gridStep)
            ys.append(y);
        ys.append(s.bottom);
        return ys;
    };
    int vertexCount = 0;
    int indexCount = 0;
    for (Stripe& s : stripes) {
        s.ys = rowsOf(s);
        const int rows = static_cast<int>(s.ys.size());
        const int cols = s.grid ? columns : 2;
        vertexCount += rows * cols;
        // Two triangles per cell: 4 rows by 5 columns make 3 * 4 * 6 = 72 indices.
        indexCount += (rows - 1) * (cols - 1) * 6;
    }
    // Indices are 16 bits wide; a grid with more vertices than they are allowed to address is not
    // drawn at all.
    if (vertexCount == 0 || vertexCount > 65535) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGGeometryNode*>(old);
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), vertexCount, indexCount,
                                         QSGGeometry::UnsignedShortType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    } else if (node->geometry()->vertexCount() != vertexCount || node->geometry()->indexCount() != indexCount) {
        // With unchanged counts the buffers are kept, and the loops below overwrite them in full.
        node->geometry()->allocate(vertexCount, indexCount);
    }
    // Over an opaque background nothing below shows through: the renderer draws it front to back, unblended.
    const bool opaque = !overBands_ && background.a >= 1;
    // A changed material makes the renderer sort its batches anew: only when blending comes or goes.
    const bool blendingChanged = bool(node->material()->flags() & QSGMaterial::Blending) == opaque;
    node->material()->setFlag(QSGMaterial::Blending, !opaque);

    // Fetched only after allocate(), which may replace the buffers.
    auto* vertices = node->geometry()->vertexDataAsColoredPoint2D();
    quint16* indices = node->geometry()->indexDataAsUShort();
    int v = 0;
    for (const Stripe& s : std::as_const(stripes)) {
        const QList<qreal>& ys = s.ys;
        const int cols = s.grid ? columns : 2;
        // Stripes share no vertices, so two that meet at the same y can each have their own colour
        // there.
        const int first = v;
        for (const qreal y : ys) {
            for (int c = 0; c < cols; ++c) {
                // The last column is pulled in to the item's width instead of the next multiple of
                // 64.
                const qreal x = s.grid ? std::min(c * gridStep, size.width()) : (c == 0 ? 0 : size.width());
                Premultiplied p = s.grid ? glowsAt({x, y}, size, profile_, extent_, first_, second_) : Premultiplied{};
                if (s.withBackground)
                    p = p.over(background);
                // QSGVertexColorMaterial takes premultiplied colours, so p goes in without
                // dividing by alpha.
                vertices[v++].set(float(x), float(y), channelByte(p.r), channelByte(p.g), channelByte(p.b),
                                  channelByte(p.a));
            }
        }
        for (int r = 0; r + 1 < ys.size(); ++r) {
            for (int c = 0; c + 1 < cols; ++c) {
                const auto at = [&](int rr, int cc) { return static_cast<quint16>(first + rr * cols + cc); };
                *indices++ = at(r, c);
                *indices++ = at(r, c + 1);
                *indices++ = at(r + 1, c);
                *indices++ = at(r, c + 1);
                *indices++ = at(r + 1, c + 1);
                *indices++ = at(r + 1, c);
            }
        }
    }
    // The vertices were rewritten in place, which the renderer cannot notice unless the node is
    // marked.
    node->markDirty(blendingChanged ? QSGNode::DirtyGeometry | QSGNode::DirtyMaterial : QSGNode::DirtyGeometry);
    return node;
}

} // namespace vexlo::presentation
