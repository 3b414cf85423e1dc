/*
 * Paints soft glows and shadows for Qt Quick with a blur computed in software. The progress
 * outline and the rounded shadow draw a sharp shape into an off-screen image, run blurImage over
 * it and paint the result; the disc instead computes the blurred falloff as gradient stops. All
 * three get their sigma from blurSigma and leave three sigmas around the shape for the fade.
 * Setters ignore a value that has not changed, otherwise they emit changed and request a repaint.
 */
#include "app/presentation/GlowItems.h"

#include "app/presentation/ShapePaths.h"
#include "platform/ui/Geometry.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <vector>

namespace vexlo::presentation {

// Splits progress into two stretches of the outline, given as fractions along it, because one trim
// cannot wrap past 1. The first starts at 0.75 and the second continues from 0. Progress 0.6 gives
// 0.75 to 1 and 0 to 0.35; progress 0.1 gives 0.75 to 0.85 and leaves the second empty and hidden.
ProgressShadowSegments progressShadowSegments(qreal p)
{
    ProgressShadowSegments s;
    s.aFrom = 0.75;
    s.aTo = std::clamp(std::min(p + 0.75, qreal(1)), qreal(0), qreal(1));
    s.bTo = std::clamp(std::max(p - 0.25, qreal(0)), qreal(0), qreal(1));
    s.bOpacity = p > 0.25 ? 1 : 0;
    s.completed = !(p < 1);
    return s;
}

qreal blurSigma(qreal radius)
{
    return radius > 0 ? radius / 2 : 0;
}

namespace {

// One horizontal box pass of width 2r+1 over premultiplied ARGB, with edges treated as transparent.
void boxPass(const QImage& src, QImage& dst, int r, bool horizontal)
{
    const int w = src.width();
    const int h = src.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * r + 1;
    std::vector<int> sum(4);
    for (int line = 0; line < lines; ++line) {
        auto px = [&](const QImage& image, int i) -> QRgb {
            if (i < 0 || i >= length)
                return 0;
            return horizontal ? reinterpret_cast<const QRgb*>(image.constScanLine(line))[i]
                              : reinterpret_cast<const QRgb*>(image.constScanLine(i))[line];
        };
        int a = 0, rr = 0, g = 0, b = 0;
        // Sums the window centred on pixel 0. Later pixels only adjust this sum, so the cost per
        // pixel does not grow with r.
        for (int i = -r; i <= r; ++i) {
            const QRgb c = px(src, i);
            a += qAlpha(c), rr += qRed(c), g += qGreen(c), b += qBlue(c);
        }
        for (int i = 0; i < length; ++i) {
            const int half = window / 2; // round, so six passes do not lose the faint tail
            const QRgb out = qRgba((rr + half) / window, (g + half) / window, (b + half) / window, (a + half) / window);
            if (horizontal)
                reinterpret_cast<QRgb*>(dst.scanLine(line))[i] = out;
            else
                reinterpret_cast<QRgb*>(dst.scanLine(i))[line] = out;
            // Slides the window to i + 1: with r = 2 and i = 0, pixel 3 enters and pixel -2
            // leaves. The leaving pixel must still have its old value, so src and dst have to be
            // different images.
            const QRgb add = px(src, i + r + 1);
            const QRgb remove = px(src, i - r);
            a += qAlpha(add) - qAlpha(remove);
            rr += qRed(add) - qRed(remove);
            g += qGreen(add) - qGreen(remove);
            b += qBlue(add) - qBlue(remove);
        }
    }
}

} // namespace

// Blurs in place, with sigma in image pixels. Sigma 2 gives a half-width of 1.56, rounded to 2, so
// each box pass averages 5 pixels.
void blurImage(QImage& image, qreal sigma)
{
    if (!(sigma > 0.3) || image.isNull())
        return;
    // boxPass reads raw 32-bit pixels, and averaging needs premultiplied channels: otherwise the
    // colour of transparent pixels would bleed into the edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of this half-width have the variance of the Gaussian.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    QImage scratch(image.size(), image.format());
    // Each round goes across into scratch and down back into image, so the result ends up in image
    // without a copy.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, scratch, r, true);
        boxPass(scratch, image, r, false);
    }
}

ProgressGlowCanvas::ProgressGlowCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Shared body of the setters below. An equal value returns before the signal, so a binding that
// writes the same value again does not cost another blur.
template <typename T> void ProgressGlowCanvas::set(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
    update();
}

void ProgressGlowCanvas::setProgress(qreal progress)
{
    set(m_progress, progress);
}
void ProgressGlowCanvas::setLineWidth(qreal width)
{
    set(m_lineWidth, width);
}
void ProgressGlowCanvas::setColor(const QColor& color)
{
    set(m_color, color);
}
void ProgressGlowCanvas::setBlur(qreal blur)
{
    set(m_blur, blur);
}
void ProgressGlowCanvas::setCornerRadius(qreal radius)
{
    set(m_cornerRadius, radius);
}

// Margin that paint keeps free on each side of the outline: half the stroke, three sigmas of blur
// and one unit to spare. Line width 4 with blur 10 gives 2 + 15 + 1 = 18, so the item must be 36
// wider and higher than the outline it is to show.
qreal ProgressGlowCanvas::spill() const
{
    return std::ceil(m_lineWidth / 2 + 3 * blurSigma(m_blur) + 1);
}

void ProgressGlowCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the painted content; only a new size changes the outline.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ProgressGlowCanvas::paint(QPainter* painter)
{
    const ProgressShadowSegments segments = progressShadowSegments(m_progress);
    const qreal margin = spill();
    const QRectF outline = QRectF(0, 0, width(), height()).adjusted(margin, margin, -margin, -margin);
    if (outline.isEmpty() || m_lineWidth <= 0 || m_color.alpha() == 0)
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPainterPath shape = ui::continuousRoundedRectPath(outline, m_cornerRadius);
    // Flat caps end the stroke at the trimmed fractions. Longer caps would run past the progress
    // and overlap where the two stretches meet.
    QPen pen(m_color, m_lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);

    auto drawSegments = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.strokePath(trimmedPath(shape, segments.aFrom, segments.aTo, scale), pen);
        if (segments.bOpacity > 0) {
            p.setOpacity(segments.bOpacity);
            p.strokePath(trimmedPath(shape, 0, segments.bTo, scale), pen);
        }
    };

    const qreal sigma = blurSigma(m_blur);
    if (sigma <= 0) {
        drawSegments(*painter);
        return;
    }
    // The layer is measured in device pixels, hence the painter's scale here and sigma * scale for
    // the blur.
    QImage layer((size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before blurImage changes the pixels it draws on.
        QPainter p(&layer);
        p.scale(scale, scale);
        drawSegments(p);
    }
    blurImage(layer, sigma * scale);
    painter->drawImage(QRectF(0, 0, width(), height()), layer);
}

// Returns gradient stops (position 0 to 1, opacity) from the disc's centre to the reach of its
// blur, and writes that reach to extent when given. Diameter 100 with blur 40 means R = 50, sigma
// 20 and a reach of 110. The result is empty when the reach is zero; samples must be positive.
QList<QPair<qreal, qreal>> blurredDiscProfile(qreal discRadius, qreal blurRadius, qreal* extent, int samples)
{
    QList<QPair<qreal, qreal>> profile;
    const qreal sigma = blurSigma(blurRadius);
    const qreal R = std::max(discRadius, qreal(0));
    const qreal reach = R + 3 * sigma;
    if (extent)
        *extent = reach;
    if (!(reach > 0))
        return profile;
    if (sigma <= 0) {
        profile = {{0, 1}, {1, 1}};
        return profile;
    }
    // Opacity at distance d of a blurred disc: the Gaussian's mass over the disc, in polar form
    // ∫ρ/σ² · exp(-(ρ−d)²/2σ²) · I0e(ρd/σ²) dρ over 0..R, with I0e the exponentially scaled Bessel function.
    auto i0e = [](qreal x) {
        // For large x the leading asymptotic term is used, because the unscaled Bessel function
        // grows like exp(x) and overflows a double a little above 700.
        if (x > 600)
            return 1 / std::sqrt(2 * std::numbers::pi * x);
        return static_cast<qreal>(std::cyl_bessel_i(0.0, static_cast<double>(x)) * std::exp(-x));
    };
    const int steps = 200;
    for (int i = 0; i <= samples; ++i) {
        const qreal d = reach * i / samples;
        qreal sum = 0;
        for (int k = 0; k < steps; ++k) {
            // Midpoint rule: rho is the middle of ring k, and the ring width R / steps is
            // multiplied in after the loop.
            const qreal rho = R * (k + 0.5) / steps;
            sum += rho / (sigma * sigma) * std::exp(-(rho - d) * (rho - d) / (2 * sigma * sigma)) *
                   i0e(rho * d / (sigma * sigma));
        }
        profile.append({qreal(i) / samples, std::clamp(sum * R / steps, qreal(0), qreal(1))});
    }
    // Some opacity is left at three sigmas; ending on zero avoids a visible rim.
    profile.last().second = 0;
    return profile;
}

GlowDisc::GlowDisc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GlowDisc::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    // The profile holds opacities only, so a new colour needs a repaint but no relayout.
    m_color = color;
    Q_EMIT changed();
    update();
}

void GlowDisc::setDiscDiameter(qreal diameter)
{
    if (qFuzzyCompare(diameter, m_diameter))
        return;
    m_diameter = diameter;
    relayout();
}

void GlowDisc::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_blurRadius))
        return;
    m_blurRadius = radius;
    relayout();
}

// Recomputes everything that depends on the diameter or blur. The item sets its own size to twice
// the extent, and changed is emitted last, when profile, extent and size agree.
void GlowDisc::relayout()
{
    m_profile = blurredDiscProfile(m_diameter / 2, m_blurRadius, &m_extent, 64);
    setSize(QSizeF(2 * m_extent, 2 * m_extent));
    // The glow has no edges: a small texture scaled up smoothly looks the same and costs little memory.
    const int side = std::clamp(
        static_cast<int>(std::ceil(2 * m_extent / std::max(blurSigma(m_blurRadius) / 8, qreal(1)))), 64, 512);
    // With extent 110 and sigma 20 the side is 220 / 2.5 = 88 pixels, inside the limits of 64 and
    // 512.
    setTextureSize(QSize(side, side));
    Q_EMIT changed();
    update();
}

void GlowDisc::paint(QPainter* painter)
{
    if (m_profile.isEmpty() || m_color.alpha() == 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    // relayout made the width twice the extent, so this radius matches position 1 of the profile.
    QRadialGradient gradient(centre, width() / 2);
    for (const auto& [position, opacity] : std::as_const(m_profile)) {
        QColor c = m_color;
        c.setAlphaF(static_cast<float>(m_color.alphaF() * opacity));
        gradient.setColorAt(position, c);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}

ShadowCanvas::ShadowCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ShadowCanvas::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void ShadowCanvas::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    Q_EMIT changed();
    update();
}

void ShadowCanvas::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    Q_EMIT changed();
    update();
}

qreal ShadowCanvas::spill() const
{
    // Blur 10 gives 15 + 1 = 16 on each side; there is no stroke to allow for here.
    return std::ceil(3 * blurSigma(m_blur) + 1);
}

void ShadowCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ShadowCanvas::paint(QPainter* painter)
{
    const qreal margin = spill();
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(margin, margin, -margin, -margin);
    if (shape.isEmpty() || m_color.alpha() == 0)
        return;
    // The blur has no sharp detail: half resolution is indistinguishable and four times cheaper.
    const qreal scale = (window() ? window()->effectiveDevicePixelRatio() : 1.0) * 0.5;
    // A very small item could round to zero pixels, and a null image cannot be painted on, so the
    // layer is at least 1 x 1.
    QImage layer((size() * scale).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(ui::continuousRoundedRectPath(shape, m_radius), m_color);
    }
    // Sigma shrinks with the layer: at a device ratio of 2 the scale is 1, so blur 10 means 5
    // layer pixels.
    blurImage(layer, blurSigma(m_blur) * scale);
    // The layer is stretched back to the item's full size, and smooth scaling keeps its pixels
    // from showing as blocks.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), layer);
}

} // namespace vexlo::presentation
