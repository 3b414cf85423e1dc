#include "platform/ui/surfaces/Blur.h"

#include <algorithm>
#include <cmath>

namespace vexlo::ui {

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
    // Straight into the pixel memory: scanLine() per pixel checks for a detach each time.
    const uchar* const srcBits = src.constBits();
    uchar* const dstBits = dst.bits();
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype dstStride = dst.bytesPerLine();
    // The rounded division by the window as a multiply and a shift, several times cheaper than four divisions a
    // pixel: exact while a sum (at most 256 times the window) times the window stays below 2^32.
    const int half = window / 2; // round, so six passes do not lose the faint tail
    const bool exactReciprocal = window < 4096;
    const quint64 reciprocal = (quint64(1) << 32) / quint64(window) + 1;
    const auto divide = [=](int sum) {
        return exactReciprocal ? int((quint64(sum + half) * reciprocal) >> 32) : (sum + half) / window;
    };
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb {
            if (i < 0 || i >= length)
                return 0;
            return horizontal ? reinterpret_cast<const QRgb*>(srcBits + line * srcStride)[i]
                              : reinterpret_cast<const QRgb*>(srcBits + i * srcStride)[line];
        };
        int a = 0, rr = 0, g = 0, b = 0;
        for (int i = -r; i <= r; ++i) {
            const QRgb c = at(i);
            a += qAlpha(c), rr += qRed(c), g += qGreen(c), b += qBlue(c);
        }
        for (int i = 0; i < length; ++i) {
            const QRgb out = qRgba(divide(rr), divide(g), divide(b), divide(a));
            if (horizontal)
                reinterpret_cast<QRgb*>(dstBits + line * dstStride)[i] = out;
            else
                reinterpret_cast<QRgb*>(dstBits + i * dstStride)[line] = out;
            const QRgb add = at(i + r + 1);
            const QRgb remove = at(i - r);
            a += qAlpha(add) - qAlpha(remove);
            rr += qRed(add) - qRed(remove);
            g += qGreen(add) - qGreen(remove);
            b += qBlue(add) - qBlue(remove);
        }
    }
}

} // namespace

void blurImage(QImage& image, qreal sigma)
{
    if (!(sigma > 0.3) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of this half-width have the variance of the Gaussian.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    QImage scratch(image.size(), image.format());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, scratch, r, true);
        boxPass(scratch, image, r, false);
    }
}

} // namespace vexlo::ui
