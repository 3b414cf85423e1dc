#include "platform/photos/PhotoDecoding.h"

#include "platform/core/Log.h"

#include <QBuffer>
#include <QImageReader>

namespace vexlo::photos {
namespace {

QImage decode(QImageReader& reader, const QString& what, PhotoRefusal* refusal)
{
    reader.setAutoTransform(true);
    // Qt's own limit (256 MB) is below the 400 MB a picture of the largest accepted size takes in 32 bits.
    reader.setAllocationLimit(int(maximumPhotoPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPhotoPixels) {
        Log::line(u"Photos", QStringLiteral("Refused %1: %2 x %3 pixels is more than a photo may have")
                                 .arg(what)
                                 .arg(size.width())
                                 .arg(size.height()));
        if (refusal)
            *refusal = {PhotoRefusal::Reason::tooLarge, size};
        return {};
    }
    QImage image = reader.read();
    if (image.isNull()) {
        Log::line(u"Photos", QStringLiteral("Could not decode %1: %2").arg(what, reader.errorString()));
        if (refusal)
            *refusal = {PhotoRefusal::Reason::unreadable, {}};
    }
    return image;
}

} // namespace

QImage decodePhoto(const QString& path, PhotoRefusal* refusal)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return decode(reader, QStringLiteral("the photo"), refusal);
}

QImage decodePhoto(const QByteArray& data, PhotoRefusal* refusal)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return decode(reader, QStringLiteral("the photo"), refusal);
}

} // namespace vexlo::photos
