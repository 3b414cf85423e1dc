#pragma once
// A colour with its alpha multiplied in, as textures and vertex colours hold it: mixing two and laying one over
// another is plain arithmetic on the four channels.
#include <QColor>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace vexlo::presentation {

struct Premultiplied
{
    qreal r = 0, g = 0, b = 0, a = 0;

    /// `color` at `opacity` of its own alpha.
    static Premultiplied of(const QColor& color, qreal opacity = 1)
    {
        const qreal alpha = color.alphaF() * opacity;
        return {color.redF() * alpha, color.greenF() * alpha, color.blueF() * alpha, alpha};
    }
    /// This over `below`.
    Premultiplied over(const Premultiplied& below) const
    {
        return {r + (1 - a) * below.r, g + (1 - a) * below.g, b + (1 - a) * below.b, a + (1 - a) * below.a};
    }
    /// This covering `k` (0..1) of a pixel.
    Premultiplied times(qreal k) const { return {r * k, g * k, b * k, a * k}; }
    /// `t` of the way from this to `to`.
    Premultiplied mixed(const Premultiplied& to, qreal t) const
    {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
};

/// A channel of 0..1 as the byte an 8-bit picture holds.
inline uchar channelByte(qreal value)
{
    return static_cast<uchar>(std::lround(std::clamp(value, qreal(0), qreal(1)) * 255));
}

} // namespace vexlo::presentation
