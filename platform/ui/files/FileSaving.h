#pragma once
// Saving a shared item where the person chose on the desktop: the folder the save dialog opens in, the copy into
// the chosen file (whole or not at all, replacing a file only when told to), and showing the saved file in the
// desktop's file manager.
#include <QByteArray>
#include <QDBusConnection>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::ui {

/// What is saved: pictures go to the pictures folder, everything else to the documents folder.
enum class SavedKind { pictures, documents };

/// The outcome of one save.
struct SaveResult
{
    enum class Outcome { saved, exists, failed };
    Outcome outcome = Outcome::failed;
    /// For `failed`: the system's reason.
    QString reason;
};

/// Writes `bytes` as `path`: into a temporary file in the same folder, then renamed into place, so the file is
/// there whole or not at all and a failure leaves nothing behind. Without `replace` an existing file is left as it
/// is and the answer is `exists` (the rename itself refuses to replace, so no file made meanwhile is lost); a new
/// file is user-only (0600).
SaveResult writeFileAtomically(const QString& path, const QByteArray& bytes, bool replace);

/// Where the save dialog opens: the folder the person last saved this kind of item in (as `remembered` keeps it, none
/// remembers nothing), while it exists; else their pictures or documents folder, while it exists; else their home
/// folder.
QString initialSaveFolder(const DefaultsSuite* remembered, SavedKind kind);
/// Remembers `folder` in `remembered` (the app's standard suite) as the one the person last saved this kind of item
/// in; nothing without a suite.
void rememberSaveFolder(DefaultsSuite* remembered, SavedKind kind, const QString& folder);

/// `path` as the person reads it: their home folder written "~".
QString displayPath(const QString& path);

/// Shows a file in the desktop's file manager.
class FileManager
{
public:
    virtual ~FileManager() = default;
    /// Opens the folder that holds `path`, with the file selected where the file manager can; `done` hears once
    /// whether anything showed it.
    virtual void showItem(const QString& path, std::function<void(bool shown)> done) = 0;
};

/// The desktop's file manager: the freedesktop FileManager1 service on `bus` (which selects the file) where one
/// answers, else the folder handed to `opener` (xdg-open, which runs the desktop's handler for folders). Nothing
/// showed it when neither answers, `opener` is missing or it ends with a failure.
std::shared_ptr<FileManager> makeDesktopFileManager(QDBusConnection bus = QDBusConnection::sessionBus(),
                                                    QString opener = QStringLiteral("xdg-open"));

} // namespace vexlo::ui
