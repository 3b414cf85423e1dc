/*
 * Encodes a share picture as PNG, hands it to the photo library and turns the outcome into the
 * title and message of an alert. A failed encoding or an absent library is reported through the
 * callback before saveSharePicture returns. Otherwise the lambda given to saveAfterAskingAccess
 * sorts the answer into refused access, success or error.
 */
#include "app/presentation/share/SharePictureSave.h"

#include "platform/core/Log.h"
#include "platform/photos/PhotoSave.h"

#include <QBuffer>
#include <QCoreApplication>

namespace vexlo::presentation {
namespace {

QString translated(const char* source, const char* comment)
{
    return QCoreApplication::translate("SharePicture", source, comment);
}

QString saveFailedTitle()
{
    //: Alert title: save failed
    return translated("Save Failed", "Alert title: save failed");
}

QString genericSaveError()
{
    //: Alert message: generic save error
    return translated("Something went wrong while saving.", "Alert message: generic save error");
}

} // namespace

QByteArray pngData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding may already have written some bytes; they are dropped, because
    // saveSharePicture takes an empty array as the sign of failure.
    if (!image.save(&buffer, "PNG"))
        return {};
    return data;
}

void saveSharePicture(const std::shared_ptr<photos::PhotoLibrary>& library, const QImage& image, QObject* context,
                      QString savedMessage, std::function<void(SharePictureAlert)> alert)
{
    // Encoding comes before the library check, so a null image is reported as one that couldn't be
    // prepared even when there is no library.
    const QByteArray png = pngData(image);
    if (png.isEmpty()) {
        //: Alert message: couldn't prepare image
        alert({saveFailedTitle(),
               translated("Couldn't prepare image for saving.", "Alert message: couldn't prepare image")});
        return;
    }
    if (!library) {
        Log::line(u"Share", QStringLiteral("No photo library to save the share image to"));
        alert({saveFailedTitle(), genericSaveError()});
        return;
    }
    // The lambda owns the message and the callback, since the answer can come after this function
    // has returned.
    photos::saveAfterAskingAccess(
        library, png, context,
        [savedMessage = std::move(savedMessage), alert = std::move(alert)](const photos::PhotoSaveOutcome& outcome) {
            if (outcome.accessRefused) {
                //: Alert title: permission needed
                alert({translated("Permission Needed", "Alert title: permission needed"),
                       //: Alert message: photos permission needed
                       translated("Please allow Photos access in Settings to save images.",
                                  "Alert message: photos permission needed")});
            } else if (outcome.result.ok) {
                //: Alert title: saved successfully
                alert({translated("Saved", "Alert title: saved successfully"), savedMessage});
            } else {
                // An error of nothing but whitespace would leave the alert blank, so the generic
                // text replaces it.
                alert({saveFailedTitle(),
                       outcome.result.error.trimmed().isEmpty() ? genericSaveError() : outcome.result.error});
            }
        });
}

} // namespace vexlo::presentation
