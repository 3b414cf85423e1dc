#pragma once
// The whole road of one image into the library: the add-only question, then the save, answered on the main thread.
#include "platform/photos/PhotoLibrary.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

namespace vexlo::photos {

/// What became of one save that asked for access first.
struct PhotoSaveOutcome
{
    /// Access is restricted or denied: nothing was saved.
    bool accessRefused = false;
    /// The save's own answer, when access was given.
    PhotoSaveResult result;
};

/// Asks `library` for add-only access and, when it is given (in full or limited), saves `png`. `done` runs once
/// on the main thread while `context` lives: with `accessRefused` when the answer is restricted or denied, else
/// with the save's result. An unanswered question, or a library gone meanwhile, ends without a call.
void saveAfterAskingAccess(const std::shared_ptr<PhotoLibrary>& library, const QByteArray& png, QObject* context,
                           std::function<void(PhotoSaveOutcome)> done);

} // namespace vexlo::photos
