#pragma once
// A tile source for tests: canned tiles, answered later on the GUI thread.
#include "platform/core/MainThread.h"
#include "platform/maps/MapTiles.h"

#include <QImage>

namespace vexlo::maps {

/// Answers the tiles it was given, each with its picture, on the GUI thread; others never.
class FakeTileFetcher : public MapTileFetcher
{
public:
    QHash<TileKey, QImage> answers;
    /// Answers every tile with this picture when set.
    QImage everyTile;
    QList<TileKey> asked;
    QList<Completion> unanswered;

    void fetch(TileKey key, Completion completion) override
    {
        asked.append(key);
        const QImage image = answers.value(key, everyTile);
        if (image.isNull()) {
            unanswered.append(std::move(completion));
            return;
        }
        MainThread::dispatch([completion = std::move(completion), image] { completion(image); });
    }
};

inline QImage solidTile(QColor color)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace vexlo::maps
