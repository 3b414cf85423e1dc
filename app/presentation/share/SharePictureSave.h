#pragma once
// Saving a share picture to the photo library, as every share sheet does it: the picture is encoded now, access is
// asked for, the picture saved, and the sheet is told what to say in its alert.
#include "platform/photos/PhotoLibrary.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo::presentation {

/// The image as PNG bytes; empty for a null image or one that cannot be encoded.
QByteArray pngData(const QImage& image);

/// What a share sheet's alert says about one save.
struct SharePictureAlert
{
    QString title;
    QString message;
};

/// Encodes `image` at once (it may change or go while the library answers), asks `library` for add-only access and
/// saves. `alert` runs once while `context` lives: at once when the picture cannot be encoded or there is no
/// library, else on the main thread with "Saved" and `savedMessage`, the access refusal, or the save's error.
void saveSharePicture(const std::shared_ptr<photos::PhotoLibrary>& library, const QImage& image, QObject* context,
                      QString savedMessage, std::function<void(SharePictureAlert)> alert);

} // namespace vexlo::presentation
