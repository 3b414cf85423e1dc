#include "platform/photos/PhotoPicker.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/photos/PhotoDecoding.h"

#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

namespace vexlo::photos {

void PhotoPicker::load(const QUrl& file)
{
    if (!file.isLocalFile()) {
        Log::line(u"Photos", QStringLiteral("Cannot load a photo from %1: not a local file").arg(Log::address(file)));
        return;
    }
    start([path = file.toLocalFile()] { return decodePhoto(path); });
}

void PhotoPicker::loadData(const QByteArray& data)
{
    start([data] { return decodePhoto(data); });
}

void PhotoPicker::start(std::function<QImage()> decode)
{
    const quint64 generation = ++generation_;
    setLoading(true);
    QPointer<PhotoPicker> self(this);
    SerialQueue::named(QStringLiteral("photos.picker")).async([self, generation, decode = std::move(decode)] {
        QImage image = decode();
        MainThread::dispatch([self, generation, image = std::move(image)] {
            if (!self || generation != self->generation_)
                return; // a newer pick answers instead
            if (!image.isNull()) {
                self->photo_ = image;
                Q_EMIT self->photoChanged();
            }
            self->setLoading(false);
        });
    });
}

void PhotoPicker::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    Q_EMIT loadingChanged();
}

QStringList PhotoPicker::nameFilters()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format);
        // The dialog matches case by case; cameras write "IMG_0001.JPG".
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    //: File dialog filter of the photo picker; %1 is the list of file name patterns
    return {tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')))};
}

QUrl PhotoPicker::picturesFolder()
{
    // A dialog told to open in a folder that does not exist shows the working directory instead.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(pictures.isEmpty() || !QDir(pictures).exists() ? QDir::homePath() : pictures);
}

} // namespace vexlo::photos
