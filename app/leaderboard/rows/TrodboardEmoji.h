#pragma once
// A short emoji text (a flag, a medal) as a shared raster: a board repeats the same few, and laying out a colour
// emoji costs far more than drawing a picture of it.

#include <QImage>
#include <QSizeF>
#include <QString>

namespace vexlo::leaderboard::TrodboardEmoji {

/// The text drawn at `pixelSize` for a device pixel ratio, from the cache; a null image for an empty text.
QImage raster(const QString& text, qreal pixelSize, qreal devicePixelRatio);
/// The size the text takes at `pixelSize`, in points.
QSizeF measure(const QString& text, qreal pixelSize);

} // namespace vexlo::leaderboard::TrodboardEmoji
