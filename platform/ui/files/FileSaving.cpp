/*
 * Writes a file whole or not at all, picks and remembers the folder for a save, and shows a saved
 * file in the desktop's file manager. The writer reports an existing target as an outcome of its
 * own, so a caller can ask and call again with `replace` set. Folder choices go through an
 * optional defaults suite under one key for each kind. Showing a file is asynchronous: it tries
 * D-Bus first, then an opener program, and reports through a callback.
 */
#include "platform/ui/files/FileSaving.h"

#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

namespace vexlo::ui {
namespace {

// The keys name stored settings; with a changed string, a folder remembered under the old one is
// no longer found.
QString folderKey(SavedKind kind)
{
    return kind == SavedKind::pictures ? QStringLiteral("shareSheetPicturesFolder")
                                       : QStringLiteral("shareSheetDocumentsFolder");
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Holds just the bus and the opener's name. Each `showItem()` call carries its own state in its
// callbacks, so several can run side by side.
class DesktopFileManager : public FileManager
{
public:
    DesktopFileManager(QDBusConnection bus, QString opener) : bus_(std::move(bus)), opener_(std::move(opener)) {}

    void showItem(const QString& path, std::function<void(bool)> done) override
    {
        const QString folder = QFileInfo(path).absolutePath();
        // Copied so that the lambda does not capture `this`: the D-Bus reply may come after the
        // manager is gone.
        const QString opener = opener_;
        // The fallback shows the folder without pointing at the file: for "/home/a/Pictures/x.png"
        // it opens "/home/a/Pictures".
        const auto openFolder = [folder, opener, done] {
            // xdg-open says whether a handler for folders took it: 0 when one did, 3 when there is none.
            auto* process = new QProcess;
            process->setProgram(opener);
            process->setArguments({QUrl::fromLocalFile(folder).toString()});
            process->setStandardOutputFile(QProcess::nullDevice());
            process->setStandardErrorFile(QProcess::nullDevice());
            QObject::connect(
                process, &QProcess::errorOccurred, process, [process, folder, done](QProcess::ProcessError) {
                    // A crash emits both `errorOccurred` and `finished`, while a program that
                    // cannot start emits only the former. Both handlers are therefore needed, and
                    // this mark lets the first one alone call `done`.
                    if (process->property("answered").toBool())
                        return;
                    process->setProperty("answered", true);
                    Log::line(u"UI",
                              QStringLiteral("nothing opened the folder %1: %2").arg(folder, process->errorString()));
                    // The process has no parent, so the handler that answers also disposes of it,
                    // deferred because its signal is still being delivered.
                    process->deleteLater();
                    done(false);
                });
            QObject::connect(
                process, &QProcess::finished, process, [process, folder, done](int code, QProcess::ExitStatus status) {
                    if (process->property("answered").toBool())
                        return;
                    process->setProperty("answered", true);
                    // The exit code means something only after a normal exit, so both are tested;
                    // a code of 3 reports false.
                    const bool shown = status == QProcess::NormalExit && code == 0;
                    if (!shown)
                        Log::line(
                            u"UI",
                            QStringLiteral("nothing opened the folder %1 (exit status %2)").arg(folder).arg(code));
                    process->deleteLater();
                    done(shown);
                });
            process->start();
        };
        if (!bus_.isConnected()) {
            openFolder();
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // No file manager on the bus (or one that fails): the folder itself, opened the plain way.
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [openFolder, done](QDBusPendingCallWatcher* finished) {
                             finished->deleteLater();
                             // An error hands the duty to call `done` to the fallback; a good
                             // reply calls it here. One of the two happens, not both.
                             if (QDBusPendingReply<> reply = *finished; reply.isError())
                                 openFolder();
                             else
                                 done(true);
                         });
    }

private:
    QDBusConnection bus_;
    QString opener_;
};

} // namespace

// Bytes go to a temporary file first in both modes, so a full disk or a short write never leaves a
// partial file at `path`.
SaveResult writeFileAtomically(const QString& path, const QByteArray& bytes, bool replace)
{
    const QFileInfo target(path);
    if (replace) {
        // A temporary file beside the target, renamed over it at commit: the old file stays until the new one is
        // whole.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {SaveResult::Outcome::failed, file.errorString()};
        // Returning without a successful commit discards the temporary file and leaves the old one
        // as it was.
        if (file.write(bytes) != bytes.size() || !file.commit())
            return {SaveResult::Outcome::failed, file.errorString()};
        return {SaveResult::Outcome::saved, {}};
    }
    // Spares the writing when the answer is already known. It does not settle the matter, since a
    // file can appear after it; the rename below does.
    if (target.exists())
        return {SaveResult::Outcome::exists, {}};
    // Hidden beside the target, so the rename stays within one file system; removed again unless renamed.
    QTemporaryFile temporary(
        target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary.open())
        return {SaveResult::Outcome::failed, temporary.errorString()};
    // `write()` may only fill a buffer, so the flush is what brings out an error such as a full
    // disk before the file gets its final name.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush())
        return {SaveResult::Outcome::failed, temporary.errorString()};
    // The rename refuses to replace, so a file that appeared meanwhile is not lost.
    if (!temporary.rename(path)) {
        // Separates a target that appeared meanwhile, which the caller can ask about, from a real
        // failure such as a folder that cannot be written.
        if (QFileInfo::exists(path))
            return {SaveResult::Outcome::exists, {}};
        return {SaveResult::Outcome::failed, temporary.errorString()};
    }
    // After the rename the object refers to the final path, so auto-removal would delete the saved
    // file when this function returns.
    temporary.setAutoRemove(false);
    return {SaveResult::Outcome::saved, {}};
}

// Tries the remembered folder, then the standard one for the kind, then home. The first two are
// checked on disk, so a folder deleted since the last save is passed over.
QString initialSaveFolder(const DefaultsSuite* remembered, SavedKind kind)
{
    QString folder = remembered ? remembered->stringValue(folderKey(kind)).value_or(QString()) : QString();
    if (isFolder(folder))
        return folder;
    const QString standard = QStandardPaths::writableLocation(
        kind == SavedKind::pictures ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    return isFolder(standard) ? standard : QDir::homePath();
}

void rememberSaveFolder(DefaultsSuite* remembered, SavedKind kind, const QString& folder)
{
    if (remembered)
        remembered->setValue(folderKey(kind), folder);
}

// With the home "/home/a", "/home/a/Docs/../x.gpx" gives "~/x.gpx". The result is for reading
// only: Qt's file classes do not expand "~".
QString displayPath(const QString& path)
{
    const QString home = QDir::homePath();
    QString clean = QDir::cleanPath(path);
    if (clean == home)
        return QStringLiteral("~");
    // The slash keeps a sibling such as "/home/ab/x.gpx" from being taken for a path inside
    // "/home/a".
    if (clean.startsWith(home + u'/'))
        return QStringLiteral("~") + clean.mid(home.size());
    return clean;
}

std::shared_ptr<FileManager> makeDesktopFileManager(QDBusConnection bus, QString opener)
{
    return std::make_shared<DesktopFileManager>(std::move(bus), std::move(opener));
}

} // namespace vexlo::ui
