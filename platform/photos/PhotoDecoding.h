#pragma once
// Decoding a photo the user picked: upright as its camera tagged it, and never one too large to hold.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vexlo::photos {

/// Images above this many pixels are refused before they are decoded.
inline constexpr qint64 maximumPhotoPixels = 100'000'000;

/// Why a photo gave no image.
struct PhotoRefusal
{
    enum class Reason { none, tooLarge, unreadable };
    Reason reason = Reason::none;
    QSize size; ///< tooLarge: the size its header gives
};

/// The image in the file at `path`, turned as its EXIF orientation says; a null image when the file is no image,
/// is damaged, or holds more than `maximumPhotoPixels` pixels (read from its header, before decoding), with the
/// reason in `refusal` when one is given.
QImage decodePhoto(const QString& path, PhotoRefusal* refusal = nullptr);
/// As above, from the bytes of an image file.
QImage decodePhoto(const QByteArray& data, PhotoRefusal* refusal = nullptr);

} // namespace vexlo::photos
