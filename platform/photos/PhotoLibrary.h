#pragma once
// The user's photo library: an add-only permission question of our own and saving images into it.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace vexlo::photos {

/// The answers to the add-only access question, as the phone platform names them.
enum class PhotoAuthorization { notDetermined, restricted, denied, authorized, limited };

/// Outcome of one save; `error` is a sentence for the user when `ok` is false.
struct PhotoSaveResult
{
    bool ok = false;
    QString error;
};

/// Requests and saves may answer on any thread; callers post what they do with the answer to the main thread.
class PhotoLibrary
{
public:
    virtual ~PhotoLibrary() = default;

    virtual PhotoAuthorization authorizationStatus() const = 0;
    /// Asks the question when it has no answer yet (our own sheet), else answers with the stored answer.
    virtual void requestAddOnlyAuthorization(std::function<void(PhotoAuthorization)> completion) = 0;
    /// Adds one PNG image as a new photo; never overwrites a file and leaves no partial file on failure.
    virtual void savePng(const QByteArray& png, std::function<void(PhotoSaveResult)> completion) = 0;
};

} // namespace vexlo::photos
