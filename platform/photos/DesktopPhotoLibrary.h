#pragma once

#include "platform/core/SerialQueue.h"
#include "platform/photos/PhotoLibrary.h"

#include <QList>

#include <memory>
#include <mutex>

namespace vexlo {
class AccessQuestion;
}

namespace vexlo::photos {

/// The photo library on a Linux desktop: images go as PNG files into the "Vexlo" folder of the user's pictures
/// folder, each under a new name, written whole or not at all. The add-only question is the app's own (a prompt
/// the composition root installs) and its answer is kept under the platform data directory.
class DesktopPhotoLibrary final : public PhotoLibrary
{
public:
    /// Writes up to `size` bytes to `fd` as POSIX write(2) does: the count written, or -1 with errno set.
    using ByteWriter = std::function<qint64(int fd, const char* data, qint64 size)>;

    struct Options
    {
        /// Empty: the pictures folder of the desktop (QStandardPaths), else ~/Pictures.
        QString picturesDirectory;
        /// Empty: `<data>/platform/photos-authorization`.
        QString authorizationPath;
        QString applicationName = QStringLiteral("Vexlo");
        /// Empty: write(2). Tests put a full disk here.
        ByteWriter writeBytes;
        /// Where the add-only question is asked (its buttons: `allowText`, `denyText`); it outlives the library.
        /// Null: nowhere, unless a prompt is installed.
        AccessQuestion* question = nullptr;
    };

    /// Shows the app's own add-only question and reports the user's answer once through `answer`.
    using PermissionPrompt =
        std::function<void(const QString& applicationName, std::function<void(bool allowed)> answer)>;

    explicit DesktopPhotoLibrary(Options options);
    ~DesktopPhotoLibrary() override;

    /// The add-only question's buttons.
    static QString allowText();
    static QString denyText();

    /// Installs the question. Without one, a request that would need to ask answers not determined and the
    /// status stays so.
    void setPermissionPrompt(PermissionPrompt prompt);
    /// Sets and stores the answer as the system's settings would (restricted and limited come only from here).
    void setAuthorizationStatus(PhotoAuthorization status);

    PhotoAuthorization authorizationStatus() const override;
    /// The answer comes on the GUI thread, after the call returns.
    void requestAddOnlyAuthorization(std::function<void(PhotoAuthorization)> completion) override;
    /// Writes on a queue of its own and answers there.
    void savePng(const QByteArray& png, std::function<void(PhotoSaveResult)> completion) override;

    /// The folder the images go into: `<pictures>/Vexlo`.
    QString albumDirectory() const;
    /// Waits until every save asked for so far has finished.
    void synchronize();

private:
    PhotoSaveResult save(const QByteArray& png) const;
    void answerPrompt(bool allowed);

    Options options_;
    mutable std::mutex mutex_;
    PhotoAuthorization status_ = PhotoAuthorization::notDetermined;
    PermissionPrompt prompt_;
    QList<std::function<void(PhotoAuthorization)>> waitingForAnswer_;
    bool promptOpen_ = false;
    /// Gone with the library: an answer that comes later is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SerialQueue queue_{QStringLiteral("photos.library")};
};

/// The name of the n-th image saved at `moment` (n from 1): "Vexlo 2026-12-31 at 16.05.12.png", then
/// "Vexlo 2026-12-31 at 16.05.12 2.png" and so on, the time in the calendar's time zone.
QString photoFileName(const QString& applicationName, const QDateTime& moment, int n);

} // namespace vexlo::photos
