/*
 * Colours an image's alpha with a vertical gradient and offers the result as an item's picture.
 * The setters store the source and colours and ask for a repaint; the source's size is looked up
 * at once for the implicit size, while the pixels are decoded in `picture`. That method reads the
 * file at the requested size and hands it to `gradientFilled`, which works out one colour per row
 * and scales it by each pixel's coverage.
 */
#include "app/presentation/surfaces/GradientFilledImage.h"

#include "app/presentation/surfaces/Premultiplied.h"

#include "platform/core/Assign.h"

#include <QImageReader>
#include <QLoggingCategory>
#include <QQmlFile>

#include <cmath>

namespace vexlo::presentation {

namespace {

Q_LOGGING_CATEGORY(lcGradientImage, "vexlo.presentation.gradientimage")

/// The gradient's colour at `t` (0 top, 1 bottom) through evenly spaced stops.
Premultiplied colourAt(const QList<Premultiplied>& stops, qreal t)
{
    // A single stop has no neighbour to mix with, and the index below would become -1. The list
    // must not be empty.
    if (stops.size() == 1)
        return stops.first();
    const qreal position = std::clamp(t, qreal(0), qreal(1)) * qreal(stops.size() - 1);
    // With three stops, `t` 0.75 gives position 1.5: index 1, mixed halfway to stop 2. At `t` 1
    // the position is 2, and the cap keeps index 1 with a full mix, so `index + 1` stays inside
    // the list.
    const int index = std::min(int(position), int(stops.size()) - 2);
    return stops[index].mixed(stops[index + 1], position - qreal(index));
}

} // namespace

QImage gradientFilled(const QImage& shape, const QList<QColor>& colors)
{
    QImage result(shape.size(), QImage::Format_RGBA8888_Premultiplied);
    result.setDevicePixelRatio(shape.devicePixelRatio());
    // A new QImage holds uninitialised memory, and the early return below hands this image out as
    // it is.
    result.fill(Qt::transparent);
    if (shape.isNull() || colors.isEmpty())
        return result;
    QList<Premultiplied> stops;
    for (const QColor& color : colors)
        stops.append(Premultiplied::of(color));
    const QImage alpha = shape.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < result.height(); ++y) {
        // Sampled at the row's centre: four rows use 0.125, 0.375, 0.625 and 0.875.
        const Premultiplied c = colourAt(stops, (qreal(y) + 0.5) / qreal(result.height()));
        const uchar* coverage = alpha.constScanLine(y);
        uchar* out = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x) {
            // All four channels shrink together, which keeps the pixel premultiplied. Opaque red
            // at coverage 51 becomes the bytes 51, 0, 0, 51.
            const Premultiplied covered = c.times(qreal(coverage[x]) / 255);
            out[4 * x + 0] = channelByte(covered.r);
            out[4 * x + 1] = channelByte(covered.g);
            out[4 * x + 2] = channelByte(covered.b);
            out[4 * x + 3] = channelByte(covered.a);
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
    // Empty for a URL that is neither a local file nor a resource; `picture` then returns a null
    // image.
    path_ = QQmlFile::urlToLocalFileOrQrc(source);
    const QSize size = path_.isEmpty() ? QSize() : QImageReader(path_).size();
    if (!source.isEmpty() && !size.isValid())
        qCWarning(lcGradientImage) << "[Image] cannot read" << source.toString();
    // Set before the signal, so handlers of `sourceChanged` already see the new size; an
    // unreadable source gives 0 by 0.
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
    // An entry that does not convert to a colour becomes a default QColor and still counts in the
    // even spacing.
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
    // The aspect ratio is not kept: the shape is stretched to exactly these pixels.
    reader.setScaledSize(pixels);
    const QImage shape = reader.read();
    // Decoding can still fail after `setSource` found a valid size, so the failure is logged here
    // as well.
    if (shape.isNull()) {
        qCWarning(lcGradientImage) << "[Image] cannot read" << path_ << reader.errorString();
        return {};
    }
    return gradientFilled(shape, colors_);
}

} // namespace vexlo::presentation
