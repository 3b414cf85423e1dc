/*
 * Turns progress and glow settings into pictures on the CPU, by three routes. The sharp outline is
 * two trimmed strokes of a rounded path, the soft glow evaluates a formula at each pixel of a
 * coarse image, and the disc paints a radial gradient whose stops come from a numeric integral.
 * Setters store a value and, when it differs, emit changed() and ask for a repaint. The disc's
 * size setters also rebuild its profile, item size and texture size, which its paint() relies on,
 * but only once the component is complete.
 */
#include "app/presentation/surfaces/GlowItems.h"

#include "app/presentation/surfaces/Premultiplied.h"
#include "app/presentation/surfaces/ShapePaths.h"
#include "platform/core/Assign.h"
#include "platform/ui/style/Geometry.h"
#include "platform/ui/surfaces/Blur.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>

namespace vexlo::presentation {

using ui::blurSigma;

// At p = 0.1, A runs from 0.75 to 0.85 and B is hidden. At p = 0.6, A is full (0.75 to 1) and B
// runs from 0 to 0.35, so the two lengths add up to p.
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

ProgressGlowCanvas::ProgressGlowCanvas(QQuickItem* parent) : ui::TexturePaintedItem(parent)
{
    setAntialiasing(true);
}

void ProgressGlowCanvas::contentChanged()
{
    Q_EMIT changed();
    update();
}

void ProgressGlowCanvas::setProgress(qreal progress)
{
    if (assign(progress_, progress))
        contentChanged();
}
void ProgressGlowCanvas::setLineWidth(qreal width)
{
    if (assign(lineWidth_, width))
        contentChanged();
}
void ProgressGlowCanvas::setColor(const QColor& color)
{
    if (assign(color_, color))
        contentChanged();
}
void ProgressGlowCanvas::setCornerRadius(qreal radius)
{
    if (assign(cornerRadius_, radius))
        contentChanged();
}

qreal ProgressGlowCanvas::spill() const
{
    return std::ceil(lineWidth_ / 2 + 1);
}

void ProgressGlowCanvas::paint(QPainter* painter)
{
    const ProgressShadowSegments segments = progressShadowSegments(progress_);
    const qreal margin = spill();
    const QRectF outline = QRectF(0, 0, width(), height()).adjusted(margin, margin, -margin, -margin);
    // The outline is empty when the item is no larger than twice the margin in either direction.
    if (outline.isEmpty() || lineWidth_ <= 0 || color_.alpha() == 0)
        return;
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QPainterPath shape = ui::continuousRoundedRectPath(outline, cornerRadius_);
    // Flat caps end each segment exactly at its trim; a longer cap would show more progress than
    // there is and overlap where A and B meet.
    QPen pen(color_, lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(trimmedPath(shape, segments.aFrom, segments.aTo, scale), pen);
    if (segments.bOpacity > 0) {
        painter->setOpacity(segments.bOpacity);
        painter->strokePath(trimmedPath(shape, 0, segments.bTo, scale), pen);
    }
}

namespace {

/// The standard normal distribution function, to about 1e-3 (the look of an 8-bit channel).
qreal phi(qreal x)
{
    // tanh is odd, so phi(-x) = 1 - phi(x) and phi(0) = 0.5: a stroke blurs alike on both sides.
    return 0.5 + 0.5 * std::tanh(0.7978845608 * (x + 0.044715 * x * x * x));
}

} // namespace

qreal ProgressGlowShape::coverage(qreal x, qreal y) const
{
    // The negated tests also turn NaN into no coverage, and sigma is a divisor further down.
    if (!(sigma > 0) || !(progress > 0))
        return 0;
    const qreal halfW = size.width() / 2 - inset;
    const qreal halfH = size.height() / 2 - inset;
    if (!(halfW > 0) || !(halfH > 0))
        return 0;
    // A radius above the shorter half side would make the straight parts negative: with halves of
    // 40 and 20, a radius of 30 becomes 20.
    const qreal r = std::clamp(cornerRadius, qreal(0), std::min(halfW, halfH));
    const qreal vx = x - size.width() / 2;
    const qreal vy = y - size.height() / 2;
    const qreal ax = std::abs(vx);
    const qreal ay = std::abs(vy);
    // qx and qy are measured from the corner circle's centre, with all four corners folded into
    // one. Example: halves 40 and 20, r = 10, a point 50 right of the centre: qx = 20, qy = -10,
    // so d = 20 + 0 - 10 = 10, outside the outline. Inside it, d is negative.
    const qreal qx = ax - (halfW - r);
    const qreal qy = ay - (halfH - r);
    // Signed distance to the outline; the blur across it is the stroke's width seen through the Gaussian.
    const qreal d =
        std::hypot(std::max(qx, qreal(0)), std::max(qy, qreal(0))) + std::min(std::max(qx, qy), qreal(0)) - r;
    if (std::abs(d) > reach())
        return 0;
    // The share of the Gaussian that falls between the stroke's two edges. On the outline (d = 0),
    // with a line width of 4 and sigma 2, it is phi(1) - phi(-1), about 0.68.
    const qreal across = phi((lineWidth / 2 - d) / sigma) - phi((-lineWidth / 2 - d) / sigma);
    // A full outline has no ends. Going on would fade both ends where they meet and leave a dim
    // spot at the top centre.
    if (!(progress < 1))
        return std::clamp(across, qreal(0), qreal(1));

    // Where the nearest outline point lies, as a length from the right edge's middle, clockwise (y grows down).
    const qreal pi = 3.14159265358979;
    const qreal ex = halfW - r;
    const qreal ey = halfH - r;
    // Length of a quarter of the outline: half a horizontal side, half a vertical one and one
    // corner arc. Below, t is the length within such a quarter, from 0 at the middle of a vertical
    // side to `quarter` at the middle of a horizontal one.
    const qreal quarter = ex + ey + pi / 2 * r;
    qreal t = 0;
    if (qx > 0 && qy > 0)
        t = ey + r * std::atan2(qy, qx);
    else if (qx >= qy)
        t = std::clamp(ay, qreal(0), ey);
    else
        t = ey + pi / 2 * r + ex - std::clamp(ax, qreal(0), ex);
    // Unfolds t into the four quadrants, clockwise: bottom right, bottom left, top left, top
    // right. The top centre has t = quarter and gives 4 * quarter - quarter, which is the 0.75 of
    // the perimeter where progress starts.
    qreal s = vy >= 0 ? (vx >= 0 ? t : 2 * quarter - t) : (vx < 0 ? 2 * quarter + t : 4 * quarter - t);
    const qreal perimeter = 4 * quarter;
    const qreal from = 0.75 * perimeter;
    // May exceed the perimeter, hence the shift of s below. With a perimeter of 200 and progress
    // 0.5 the lit stretch is 150 to 250; a point at s = 20 moves to 220 and counts as lit.
    const qreal to = from + progress * perimeter;
    // The copy of this point, one way round or the other, nearest to the lit stretch.
    s += perimeter * std::floor(0.5 + ((from + to) / 2 - s) / perimeter);
    // The same difference along the length softens both ends: right at an end of a long stretch,
    // about half remains.
    const qreal along = phi((s - from) / sigma) - phi((s - to) / sigma);
    return std::clamp(across * along, qreal(0), qreal(1));
}

QImage progressGlowImage(const ProgressGlowShape& shape, const QColor& color, qreal pixelsPerPoint)
{
    const QSize pixels(int(std::ceil(shape.size.width() * pixelsPerPoint)),
                       int(std::ceil(shape.size.height() * pixelsPerPoint)));
    if (pixels.isEmpty() || !(pixelsPerPoint > 0))
        return {};
    QImage image(pixels, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels; the early return and the pixels skipped in the loop
    // rely on this fill.
    image.fill(Qt::transparent);
    if (color.alpha() == 0)
        return image;
    const Premultiplied premultiplied = Premultiplied::of(color);
    for (int py = 0; py < pixels.height(); ++py) {
        uchar* row = image.scanLine(py);
        const qreal y = (py + 0.5) / pixelsPerPoint;
        for (int px = 0; px < pixels.width(); ++px) {
            const qreal k = shape.coverage((px + 0.5) / pixelsPerPoint, y);
            if (k <= 0)
                continue;
            const Premultiplied covered = premultiplied.times(k);
            // This format stores its channels as bytes in the order R, G, B, A on every platform,
            // so they can be written by index.
            row[4 * px + 0] = channelByte(covered.r);
            row[4 * px + 1] = channelByte(covered.g);
            row[4 * px + 2] = channelByte(covered.b);
            row[4 * px + 3] = channelByte(covered.a);
        }
    }
    return image;
}

ProgressGlowBlur::ProgressGlowBlur(QQuickItem* parent) : ui::TexturePaintedItem(parent) {}

void ProgressGlowBlur::contentChanged()
{
    Q_EMIT changed();
    update();
}

void ProgressGlowBlur::setProgress(qreal progress)
{
    if (assign(shape_.progress, progress))
        contentChanged();
}
void ProgressGlowBlur::setLineWidth(qreal width)
{
    if (assign(shape_.lineWidth, width))
        contentChanged();
}
void ProgressGlowBlur::setSigma(qreal sigma)
{
    if (assign(shape_.sigma, sigma))
        contentChanged();
}
void ProgressGlowBlur::setInset(qreal inset)
{
    if (assign(shape_.inset, inset))
        contentChanged();
}
void ProgressGlowBlur::setCornerRadius(qreal radius)
{
    if (assign(shape_.cornerRadius, radius))
        contentChanged();
}
void ProgressGlowBlur::setColor(const QColor& color)
{
    if (assign(color_, color))
        contentChanged();
}

qreal ProgressGlowBlur::pixelsPerPoint(qreal devicePixelRatio) const
{
    // With sigma 8 on a screen of ratio 2 this is 0.25, one pixel every 4 points; with sigma 0.5
    // the screen's 2 is the limit. A sigma of 0 must not reach the division.
    return shape_.sigma > 0 ? std::min(devicePixelRatio, 2 / shape_.sigma) : devicePixelRatio;
}

QImage ProgressGlowBlur::picture(QSize /*pixels*/, qreal scale)
{
    // As coarse as pictureScale says, and as large as the item at that scale.
    ProgressGlowShape shape = shape_;
    // shape_ never holds a size, so the item's current one goes into a copy for each picture.
    shape.size = size();
    return progressGlowImage(shape, color_, scale);
}

QList<QPair<qreal, qreal>> blurredDiscProfile(qreal discRadius, qreal blurRadius, qreal* extent, int samples)
{
    QList<QPair<qreal, qreal>> profile;
    const qreal sigma = blurSigma(blurRadius);
    const qreal R = std::max(discRadius, qreal(0));
    const qreal reach = R + 3 * sigma;
    // Written before the early returns, so the caller gets an extent even with an empty profile.
    if (extent)
        *extent = reach;
    if (!(reach > 0))
        return profile;
    // Without blur the disc is opaque right up to its edge, and the integral would divide by zero.
    if (sigma <= 0) {
        profile = {{0, 1}, {1, 1}};
        return profile;
    }
    // Opacity at distance d of a blurred disc: the Gaussian's mass over the disc, in polar form
    // ∫ρ/σ² · exp(-(ρ−d)²/2σ²) · I0e(ρd/σ²) dρ over 0..R, with I0e the exponentially scaled Bessel function.
    // The polynomial fits of Abramowitz and Stegun (9.8.1, 9.8.2), within 2e-7 of the function: the library's
    // Bessel function made the thousands of terms below a few milliseconds of the first frame.
    auto i0e = [](qreal x) {
        // exp(-x) is part of the result because I0 alone would overflow for a small sigma; the
        // exponent (rho - d)² in the sum already accounts for it.
        if (x < 3.75) {
            const qreal t = (x / 3.75) * (x / 3.75);
            return std::exp(-x) *
                   (1 + t * (3.5156229 +
                             t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813))))));
        }
        const qreal t = 3.75 / x;
        return (0.39894228 +
                t * (0.01328592 +
                     t * (0.00225319 +
                          t * (-0.00157565 +
                               t * (0.00916281 +
                                    t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))))) /
               std::sqrt(x);
    };
    const int steps = 200;
    // Gives samples + 1 entries, both ends included. Each is a midpoint sum over 200 rings of the
    // disc, and R / steps is the width of a ring.
    for (int i = 0; i <= samples; ++i) {
        const qreal d = reach * i / samples;
        qreal sum = 0;
        for (int k = 0; k < steps; ++k) {
            const qreal rho = R * (k + 0.5) / steps;
            sum += rho / (sigma * sigma) * std::exp(-(rho - d) * (rho - d) / (2 * sigma * sigma)) *
                   i0e(rho * d / (sigma * sigma));
        }
        profile.append({qreal(i) / samples, std::clamp(sum * R / steps, qreal(0), qreal(1))});
    }
    // At 3 sigma past the disc a trace of opacity is left; forcing it to 0 keeps a faint rim from
    // showing where the gradient ends.
    profile.last().second = 0;
    return profile;
}

QList<QPair<qreal, qreal>> blurredDiscProfileOfSize(qreal diameter, qreal blurRadius, qreal* extent)
{
    // The profile is an integral per sample: worked out once for the discs of a size.
    struct Profile
    {
        qreal diameter = -1;
        qreal blurRadius = -1;
        qreal extent = 0;
        QList<QPair<qreal, qreal>> samples;
    };
    // Holds one entry, shared by all callers and compared exactly, so discs of two sizes laid out
    // in turn recompute it each time. The -1 defaults make a first call with real sizes miss.
    static Profile last;
    if (last.diameter != diameter || last.blurRadius != blurRadius) {
        last.diameter = diameter;
        last.blurRadius = blurRadius;
        last.samples = blurredDiscProfile(diameter / 2, blurRadius, &last.extent, 64);
    }
    *extent = last.extent;
    return last.samples;
}

GlowDisc::GlowDisc(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void GlowDisc::setColor(const QColor& color)
{
    if (color == color_)
        return;
    // The profile holds opacities only, so a new colour needs a repaint but no relayout.
    color_ = color;
    Q_EMIT changed();
    update();
}

void GlowDisc::setDiscDiameter(qreal diameter)
{
    if (qFuzzyCompare(diameter, diameter_))
        return;
    diameter_ = diameter;
    relayout();
}

void GlowDisc::setBlurRadius(qreal radius)
{
    if (qFuzzyCompare(radius, blurRadius_))
        return;
    blurRadius_ = radius;
    relayout();
}

void GlowDisc::componentComplete()
{
    // The base call comes first: it marks the component complete, and relayout() returns at once
    // until then.
    QQuickPaintedItem::componentComplete();
    relayout();
}

void GlowDisc::relayout()
{
    // Worked out once both inputs are set.
    if (!isComponentComplete())
        return;
    profile_ = blurredDiscProfileOfSize(diameter_, blurRadius_, &extent_);
    setSize(QSizeF(2 * extent_, 2 * extent_));
    // The glow has no edges: a small texture scaled up smoothly looks the same and costs little memory.
    const int side =
        std::clamp(static_cast<int>(std::ceil(2 * extent_ / std::max(blurSigma(blurRadius_) / 8, qreal(1)))), 64, 512);
    // One texel per eighth of sigma, but no finer than one per point, within 64 to 512. An extent
    // of 150 with sigma 16 gives 300 / 2 = 150 texels a side.
    setTextureSize(QSize(side, side));
    Q_EMIT changed();
    update();
}

void GlowDisc::paint(QPainter* painter)
{
    if (profile_.isEmpty() || color_.alpha() == 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    QRadialGradient gradient(centre, width() / 2);
    // relayout() made the item 2 * extent wide, so the gradient's radius is the extent and profile
    // positions serve as stops unchanged. The colour's own alpha scales each opacity.
    for (const auto& [position, opacity] : std::as_const(profile_)) {
        QColor c = color_;
        c.setAlphaF(static_cast<float>(color_.alphaF() * opacity));
        gradient.setColorAt(position, c);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}

} // namespace vexlo::presentation
