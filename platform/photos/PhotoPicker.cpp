#include "platform/photos/PhotoPicker.h"

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SerialQueue.h"
#include "platform/photos/PhotoDecoding.h"

#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

namespace vexlo::photos {

void PhotoPicker::load(const QUrl& file)
{
    if (!file.isLocalFile()) {
        Log::line(u"Photos", QStringLiteral("Cannot load a photo from %1: not a local file").arg(Log::address(file)));
        return;
    }
    start([path = file.toLocalFile()](PhotoRefusal* refusal) { return decodePhoto(path, refusal); });
}

void PhotoPicker::loadData(const QByteArray& data)
{
    start([data](PhotoRefusal* refusal) { return decodePhoto(data, refusal); });
}

void PhotoPicker::start(std::function<QImage(PhotoRefusal*)> decode)
{
    const quint64 generation = ++generation_;
    setLoading(true);
    QPointer<PhotoPicker> self(this);
    SerialQueue::named(QStringLiteral("photos.picker")).async([self, generation, decode = std::move(decode)] {
        PhotoRefusal refusal;
        QImage image = decode(&refusal);
        MainThread::dispatch([self, generation, image = std::move(image), refusal] {
            if (!self || generation != self->generation_)
                return; // a newer pick answers instead
            if (!image.isNull()) {
                self->photo_ = image;
                Q_EMIT self->photoChanged();
            }
            self->setRefusal(image.isNull() ? refusalText(refusal) : QString());
            self->setLoading(false);
        });
    });
}

QString PhotoPicker::refusalText(const PhotoRefusal& refusal)
{
    switch (refusal.reason) {
    case PhotoRefusal::Reason::none:
        return {};
    case PhotoRefusal::Reason::tooLarge: {
        const QLocale locale;
        //: Shown where the photo goes when the picked photo has too many pixels; %1 x %2 is its size
        return tr("This photo is too large to use (%1 × %2 pixels). Choose a smaller one.")
            .arg(locale.toString(refusal.size.width()), locale.toString(refusal.size.height()));
    }
    case PhotoRefusal::Reason::unreadable:
        //: Shown where the photo goes when the picked file cannot be read as a picture
        return tr("This file could not be opened as a photo. Choose another one.");
    }
    return {};
}

void PhotoPicker::setRefusal(const QString& text)
{
    if (refusal_ == text)
        return;
    refusal_ = text;
    Q_EMIT refusalChanged();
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
