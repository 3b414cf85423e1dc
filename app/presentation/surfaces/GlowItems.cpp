#include "app/presentation/surfaces/GlowItems.h"

#include "app/presentation/surfaces/ShapePaths.h"
#include "platform/core/Assign.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Geometry.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace vexlo::presentation {

using ui::blurImage;
using ui::blurSigma;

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

ProgressGlowCanvas::ProgressGlowCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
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
    if (assign(m_progress, progress))
        contentChanged();
}
void ProgressGlowCanvas::setLineWidth(qreal width)
{
    if (assign(m_lineWidth, width))
        contentChanged();
}
void ProgressGlowCanvas::setColor(const QColor& color)
{
    if (assign(m_color, color))
        contentChanged();
}
void ProgressGlowCanvas::setBlur(qreal blur)
{
    if (assign(m_blur, blur))
        contentChanged();
}
void ProgressGlowCanvas::setCornerRadius(qreal radius)
{
    if (assign(m_cornerRadius, radius))
        contentChanged();
}

qreal ProgressGlowCanvas::spill() const
{
    return std::ceil(m_lineWidth / 2 + 3 * blurSigma(m_blur) + 1);
}

void ProgressGlowCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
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
    QImage layer((size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.scale(scale, scale);
        drawSegments(p);
    }
    blurImage(layer, sigma * scale);
    painter->drawImage(QRectF(0, 0, width(), height()), layer);
}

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
        if (x > 600)
            return 1 / std::sqrt(2 * std::numbers::pi * x);
        return static_cast<qreal>(std::cyl_bessel_i(0.0, static_cast<double>(x)) * std::exp(-x));
    };
    const int steps = 200;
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

void GlowDisc::relayout()
{
    m_profile = blurredDiscProfile(m_diameter / 2, m_blurRadius, &m_extent, 64);
    setSize(QSizeF(2 * m_extent, 2 * m_extent));
    // The glow has no edges: a small texture scaled up smoothly looks the same and costs little memory.
    const int side = std::clamp(
        static_cast<int>(std::ceil(2 * m_extent / std::max(blurSigma(m_blurRadius) / 8, qreal(1)))), 64, 512);
    setTextureSize(QSize(side, side));
    Q_EMIT changed();
    update();
}

void GlowDisc::paint(QPainter* painter)
{
    if (m_profile.isEmpty() || m_color.alpha() == 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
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

} // namespace vexlo::presentation
