#include "platform/photos/DesktopPhotoLibrary.h"

#include "platform/core/AccessQuestion.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vexlo::photos {
namespace {

constexpr auto tag = u"Photos";

const char* statusName(PhotoAuthorization status)
{
    switch (status) {
    case PhotoAuthorization::notDetermined:
        return "notDetermined";
    case PhotoAuthorization::restricted:
        return "restricted";
    case PhotoAuthorization::denied:
        return "denied";
    case PhotoAuthorization::authorized:
        return "authorized";
    case PhotoAuthorization::limited:
        return "limited";
    }
    return "notDetermined";
}

PhotoAuthorization statusFromName(const QByteArray& name)
{
    for (const auto status : {PhotoAuthorization::restricted, PhotoAuthorization::denied,
                              PhotoAuthorization::authorized, PhotoAuthorization::limited}) {
        if (name == statusName(status))
            return status;
    }
    return PhotoAuthorization::notDetermined;
}

QString defaultPicturesDirectory()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() + QStringLiteral("/Pictures") : pictures;
}

QString sentence(const char* text)
{
    return QCoreApplication::translate("vexlo::photos::DesktopPhotoLibrary", text);
}

QString folderSentence(const QString& directory)
{
    //: A save to the photo library failed; %1 is the folder the images go into
    return sentence("The image couldn't be saved in the folder “%1”.").arg(QDir::toNativeSeparators(directory));
}

QString spaceSentence()
{
    //: A save to the photo library failed because the disk is full
    return sentence("There isn't enough space to save the image.");
}

/// Writes all of `data`, going on after a short write or an interrupted call; the errno of the failure, else 0.
int writeAll(const DesktopPhotoLibrary::ByteWriter& writeBytes, int fd, const QByteArray& data)
{
    const char* next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        errno = 0;
        const qint64 written = writeBytes ? writeBytes(fd, next, left) : ::write(fd, next, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno != 0 ? errno : EIO;
        }
        if (written == 0)
            return ENOSPC; // a device that takes nothing more is full
        next += written;
        left -= written;
    }
    return 0;
}

/// Writes `data` into a new hidden file in `directory` and renames it to `path` once it is whole, so `path` never
/// holds part of it; the file is user-only. The errno of a failure, else 0.
int writeWhole(const QString& directory, const QString& path, const QByteArray& data,
               const DesktopPhotoLibrary::ByteWriter& writeBytes)
{
    // QTemporaryFile opens with O_EXCL and mode 0600.
    QTemporaryFile temporary(directory + QStringLiteral("/.vexlo-XXXXXX.tmp"));
    if (!temporary.open())
        return EACCES;
    const int fd = temporary.handle();
    if (const int error = writeAll(writeBytes, fd, data))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return errno;
    temporary.setAutoRemove(false);
    return 0;
}

/// Takes `path` for a new file (O_EXCL: never one that exists); the errno of a failure, else 0.
int reserveName(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace

QString photoFileName(const QString& applicationName, const QDateTime& moment, int n)
{
    const QString stamp =
        moment.toTimeZone(Calendar::current().timeZone).toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"));
    const QString suffix = n > 1 ? QStringLiteral(" %1").arg(n) : QString();
    return QStringLiteral("%1 %2%3.png").arg(applicationName, stamp, suffix);
}

DesktopPhotoLibrary::DesktopPhotoLibrary(Options options) : options_(std::move(options))
{
    if (options_.picturesDirectory.isEmpty())
        options_.picturesDirectory = defaultPicturesDirectory();
    if (options_.authorizationPath.isEmpty())
        options_.authorizationPath = DataDirectory::platform() + QStringLiteral("/photos-authorization");
    QFile stored(options_.authorizationPath);
    if (stored.open(QIODevice::ReadOnly))
        status_ = statusFromName(stored.readAll().trimmed());
    if (options_.question) {
        prompt_ = [prompt = options_.question->prompt()](const QString& applicationName,
                                                         std::function<void(bool)> answer) {
            //: Title of the question that asks to add images to the photo library; %1 is the app's name
            prompt(QCoreApplication::translate("PhotoAccessQuestion", "“%1” Would Like to Add to your Photos")
                       .arg(applicationName),
                   {}, std::move(answer));
        };
    }
}

QString DesktopPhotoLibrary::allowText()
{
    //: Button of the photo library question: allow adding
    return QCoreApplication::translate("PhotoAccessQuestion", "Allow");
}

QString DesktopPhotoLibrary::denyText()
{
    //: Button of the photo library question: refuse
    return QCoreApplication::translate("PhotoAccessQuestion", "Don't Allow");
}

DesktopPhotoLibrary::~DesktopPhotoLibrary()
{
    synchronize();
}

void DesktopPhotoLibrary::setPermissionPrompt(PermissionPrompt prompt)
{
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

void DesktopPhotoLibrary::setAuthorizationStatus(PhotoAuthorization status)
{
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    const QString path = options_.authorizationPath;
    const QString directory = QFileInfo(path).absolutePath();
    const int error = DataDirectory::ensurePrivateDirectory(directory)
                          ? writeWhole(directory, path, QByteArray(statusName(status)) + '\n', {})
                          : EACCES;
    if (error != 0)
        Log::line(
            tag,
            QStringLiteral("Could not store the photo library answer in %1: %2").arg(path, qt_error_string(error)));
}

PhotoAuthorization DesktopPhotoLibrary::authorizationStatus() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void DesktopPhotoLibrary::requestAddOnlyAuthorization(std::function<void(PhotoAuthorization)> completion)
{
    std::unique_lock lock(mutex_);
    const PhotoAuthorization status = status_;
    if (status != PhotoAuthorization::notDetermined || !prompt_) {
        lock.unlock();
        if (status == PhotoAuthorization::notDetermined)
            Log::line(tag, QStringLiteral("Cannot ask for photo library access: no permission prompt is installed"));
        MainThread::dispatch([completion = std::move(completion), status] {
            if (completion)
                completion(status);
        });
        return;
    }
    waitingForAnswer_.append(std::move(completion));
    if (promptOpen_)
        return; // one question answers every caller
    promptOpen_ = true;
    const PermissionPrompt prompt = prompt_;
    lock.unlock();
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    prompt(options_.applicationName, [this, alive, answered](bool allowed) {
        if (std::exchange(*answered, true))
            return;
        MainThread::dispatch([this, alive, allowed] {
            if (alive.lock())
                answerPrompt(allowed);
        });
    });
}

void DesktopPhotoLibrary::answerPrompt(bool allowed)
{
    const PhotoAuthorization status = allowed ? PhotoAuthorization::authorized : PhotoAuthorization::denied;
    setAuthorizationStatus(status);
    Log::line(tag, QStringLiteral("Photo library access %1").arg(allowed ? u"granted" : u"denied"));
    QList<std::function<void(PhotoAuthorization)>> waiting;
    {
        std::lock_guard lock(mutex_);
        promptOpen_ = false;
        waiting = std::exchange(waitingForAnswer_, {});
    }
    for (auto& completion : waiting) {
        MainThread::dispatch([completion = std::move(completion), status] {
            if (completion)
                completion(status);
        });
    }
}

void DesktopPhotoLibrary::savePng(const QByteArray& png, std::function<void(PhotoSaveResult)> completion)
{
    const PhotoAuthorization status = authorizationStatus();
    if (status != PhotoAuthorization::authorized && status != PhotoAuthorization::limited) {
        queue_.async([completion = std::move(completion)] {
            if (completion)
                //: A save to the photo library was refused because the user has not allowed it
                completion({false, sentence("Please allow Photos access in Settings to save images.")});
        });
        return;
    }
    queue_.async([this, png, completion = std::move(completion)] {
        const PhotoSaveResult result = save(png);
        if (completion)
            completion(result);
    });
}

PhotoSaveResult DesktopPhotoLibrary::save(const QByteArray& png) const
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        //: A save to the photo library was given data that is no PNG image
        return {false, sentence("The image couldn't be saved because it isn't a PNG image.")};
    const QString directory = albumDirectory();
    if (!DataDirectory::ensurePrivateDirectory(directory)) {
        Log::line(tag, QStringLiteral("Could not create the folder %1").arg(directory));
        return {false, folderSentence(directory)};
    }
    const QDateTime moment = Clock::now();
    // A name that is taken (an earlier save in the same second, or a file of the user's) is left alone: the next
    // number is tried.
    constexpr int maximumTries = 1000;
    for (int n = 1; n <= maximumTries; ++n) {
        const QString path = directory + QLatin1Char('/') + photoFileName(options_.applicationName, moment, n);
        int error = reserveName(path);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            // The empty file we made holds the name until the whole image replaces it.
            error = writeWhole(directory, path, png, options_.writeBytes);
            if (error != 0)
                QFile::remove(path);
        }
        if (error == 0) {
            Log::line(tag, QStringLiteral("Saved an image of %1 bytes to %2").arg(png.size()).arg(path));
            return {true, {}};
        }
        Log::line(tag, QStringLiteral("Could not save an image to %1: %2").arg(path, qt_error_string(error)));
        if (error == ENOSPC || error == EDQUOT)
            return {false, spaceSentence()};
        return {false, folderSentence(directory)};
    }
    Log::line(tag, QStringLiteral("Could not find a free name in %1").arg(directory));
    return {false, folderSentence(directory)};
}

QString DesktopPhotoLibrary::albumDirectory() const
{
    return options_.picturesDirectory + QLatin1Char('/') + options_.applicationName;
}

void DesktopPhotoLibrary::synchronize()
{
    queue_.sync([] {});
}

} // namespace vexlo::photos
