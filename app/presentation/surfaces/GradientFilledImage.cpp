#include "app/presentation/surfaces/GradientFilledImage.h"

#include "platform/core/Assign.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QQmlFile>

#include <cmath>

namespace vexlo::presentation {

namespace {

Q_LOGGING_CATEGORY(lcGradientImage, "vexlo.presentation.gradientimage")

struct Premultiplied
{
    float r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiplied(const QColor& color)
{
    const float a = float(color.alphaF());
    return {float(color.redF()) * a, float(color.greenF()) * a, float(color.blueF()) * a, a};
}

Premultiplied mix(const Premultiplied& from, const Premultiplied& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

/// The gradient's colour at `t` (0 top, 1 bottom) through evenly spaced stops.
Premultiplied colourAt(const QList<Premultiplied>& stops, float t)
{
    if (stops.size() == 1)
        return stops.first();
    const float position = std::clamp(t, 0.0f, 1.0f) * float(stops.size() - 1);
    const int index = std::min(int(position), int(stops.size()) - 2);
    return mix(stops[index], stops[index + 1], position - float(index));
}

uchar channel(float value)
{
    return uchar(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

QImage gradientFilled(const QImage& shape, const QList<QColor>& colors)
{
    QImage result(shape.size(), QImage::Format_RGBA8888_Premultiplied);
    result.setDevicePixelRatio(shape.devicePixelRatio());
    result.fill(Qt::transparent);
    if (shape.isNull() || colors.isEmpty())
        return result;
    QList<Premultiplied> stops;
    for (const QColor& color : colors)
        stops.append(premultiplied(color));
    const QImage alpha = shape.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < result.height(); ++y) {
        const Premultiplied c = colourAt(stops, (float(y) + 0.5f) / float(result.height()));
        const uchar* coverage = alpha.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            const float k = float(coverage[x]) / 255.0f;
            out[4 * x + 0] = channel(c.r * k);
            out[4 * x + 1] = channel(c.g * k);
            out[4 * x + 2] = channel(c.b * k);
            out[4 * x + 3] = channel(c.a * k);
        }
    }
    return result;
}

GradientFilledImage::GradientFilledImage(QQuickItem* parent) : ui::TexturePaintedItem(parent)
{
    setAntialiasing(true);
}

void GradientFilledImage::setSource(const QUrl& source)
{
    if (!assign(source_, source))
        return;
    path_ = QQmlFile::urlToLocalFileOrQrc(source);
    const QSize size = path_.isEmpty() ? QSize() : QImageReader(path_).size();
    if (!source.isEmpty() && !size.isValid())
        qCWarning(lcGradientImage) << "[Image] cannot read" << source.toString();
    setImplicitSize(size.isValid() ? size.width() : 0, size.isValid() ? size.height() : 0);
    Q_EMIT sourceChanged();
    update();
}

QVariantList GradientFilledImage::colors() const
{
    QVariantList list;
    for (const QColor& color : colors_)
        list.append(color);
    return list;
}

void GradientFilledImage::setColors(const QVariantList& colors)
{
    QList<QColor> list;
    for (const QVariant& color : colors)
        list.append(color.value<QColor>());
    if (!assign(colors_, list))
        return;
    Q_EMIT colorsChanged();
    update();
}

QImage GradientFilledImage::picture(QSize pixels, qreal /*scale*/)
{
    if (path_.isEmpty() || colors_.isEmpty())
        return {};
    // Read at the pixels it fills, so that an SVG is drawn sharp rather than scaled; nothing of it is kept.
    QImageReader reader(path_);
    reader.setScaledSize(pixels);
    const QImage shape = reader.read();
    if (shape.isNull()) {
        qCWarning(lcGradientImage) << "[Image] cannot read" << path_ << reader.errorString();
        return {};
    }
    return gradientFilled(shape, colors_);
}

} // namespace vexlo::presentation
