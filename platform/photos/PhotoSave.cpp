#include "platform/photos/PhotoSave.h"

#include "platform/core/MainThread.h"

#include <QPointer>

namespace vexlo::photos {

void saveAfterAskingAccess(const std::shared_ptr<PhotoLibrary>& library, const QByteArray& png, QObject* context,
                           std::function<void(PhotoSaveOutcome)> done)
{
    if (!library)
        return;
    std::weak_ptr<PhotoLibrary> weakLibrary = library;
    QPointer<QObject> guard(context);
    library->requestAddOnlyAuthorization([guard, weakLibrary, png, done = std::move(done)](PhotoAuthorization answer) {
        MainThread::dispatch(guard, [guard, weakLibrary, png, done, answer] {
            switch (answer) {
            case PhotoAuthorization::restricted:
            case PhotoAuthorization::denied:
                done(PhotoSaveOutcome{true, {}});
                return;
            case PhotoAuthorization::authorized:
            case PhotoAuthorization::limited:
                break;
            case PhotoAuthorization::notDetermined:
                return;
            }
            const auto target = weakLibrary.lock();
            if (!target)
                return;
            target->savePng(png, [guard, done](PhotoSaveResult result) {
                MainThread::dispatch(guard, [done, result = std::move(result)] {
                    done(PhotoSaveOutcome{false, result});
                });
            });
        });
    });
}

} // namespace vexlo::photos
