#include "platform/ui/Services.h"

#include "platform/core/Log.h"
#include "platform/ui/QmlInstance.h"
#include "platform/ui/files/FileSaving.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPointer>

namespace vexlo::ui {
namespace {

Q_LOGGING_CATEGORY(lcUi, "vexlo.ui", QtWarningMsg)

QString impactName(int style)
{
    static const char* const names[] = {"light", "medium", "heavy", "soft", "rigid"};
    return style >= 0 && style < 5 ? QString::fromLatin1(names[style]) : QStringLiteral("medium");
}

QString notificationName(int type)
{
    static const char* const names[] = {"success", "warning", "error"};
    return type >= 0 && type < 3 ? QString::fromLatin1(names[type]) : QStringLiteral("success");
}

/// An image from whatever QML hands over: a QImage, or an ItemGrabResult's `image`.
QImage imageOf(const QVariant& item)
{
    if (item.canConvert<QImage>() && item.metaType() == QMetaType::fromType<QImage>())
        return item.value<QImage>();
    if (auto* object = item.value<QObject*>()) {
        const QVariant image = object->property("image");
        if (image.metaType() == QMetaType::fromType<QImage>())
            return image.value<QImage>();
    }
    return {};
}

/// The path of a local file handed on as a whole (an exported document); empty for every other item.
QString localFileOf(const QVariant& item)
{
    if (item.metaType() == QMetaType::fromType<QUrl>() && item.toUrl().isLocalFile())
        return item.toUrl().toLocalFile();
    return {};
}

/// The path of a chosen file. Qt 6.4's own save dialog answers with a bare absolute path rather than a file URL.
QString chosenPath(const QUrl& file)
{
    if (file.isLocalFile())
        return file.toLocalFile();
    if (file.scheme().isEmpty() && QDir::isAbsolutePath(file.path()))
        return QDir::cleanPath(file.path());
    return {};
}

/// Images go to the pictures folder, everything else to the documents folder.
SavedKind kindOf(const QVariant& item)
{
    return localFileOf(item).isEmpty() && !imageOf(item).isNull() ? SavedKind::pictures : SavedKind::documents;
}

/// Text or an address as text; null when the item is neither.
QString textOf(const QVariant& item)
{
    if (item.metaType() == QMetaType::fromType<QUrl>())
        return item.toUrl().toString();
    if (item.metaType() == QMetaType::fromType<QString>())
        return item.toString();
    return {};
}

} // namespace

Haptics::Haptics(QObject* parent) : QObject(parent) {}

Haptics* Haptics::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Haptics>::create();
}

void Haptics::impact(int style)
{
    Log::debug(lcUi(), u"UI", QStringLiteral("haptic impact %1").arg(impactName(style)));
}

void Haptics::notification(int type)
{
    Log::debug(lcUi(), u"UI", QStringLiteral("haptic notification %1").arg(notificationName(type)));
}

void Haptics::selection()
{
    Log::debug(lcUi(), u"UI", QStringLiteral("haptic selection"));
}

Pasteboard* Pasteboard::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Pasteboard>::create();
}

Pasteboard::Pasteboard(QObject* parent) : QObject(parent)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &Pasteboard::changed);
}

QString Pasteboard::string() const
{
    auto* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void Pasteboard::setString(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void Pasteboard::setImage(const QImage& image)
{
    if (auto* clipboard = QGuiApplication::clipboard(); clipboard && !image.isNull())
        clipboard->setImage(image);
}

QImage Pasteboard::image() const
{
    auto* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

WebLinks* WebLinks::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<WebLinks>::create();
}

bool WebLinks::isOpenable(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool WebLinks::open(const QUrl& url)
{
    if (!isOpenable(url)) {
        Log::line(u"UI", QStringLiteral("refused to open the address \"%1\"").arg(Log::address(url)));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        Log::line(u"UI", QStringLiteral("nothing opened %1").arg(Log::address(url)));
        return false;
    }
    return true;
}

Sharing* Sharing::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<Sharing>::create();
}

QString Sharing::suffixFor(const QVariant& item)
{
    if (const QString file = localFileOf(item); !file.isEmpty()) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        return suffix.isEmpty() ? QStringLiteral("txt") : suffix;
    }
    return imageOf(item).isNull() ? QStringLiteral("txt") : QStringLiteral("png");
}

QStringList Sharing::nameFiltersFor(const QVariant& item)
{
    const QString suffix = suffixFor(item);
    if (suffix == u"png")
        return {QStringLiteral("PNG (*.png)")};
    if (suffix == u"txt")
        return {QStringLiteral("Text (*.txt)")};
    return {suffix.toUpper() + QStringLiteral(" (*.") + suffix + u')'};
}

Sharing::Sharing(Pasteboard& pasteboard, DefaultsSuite* rememberedFolders)
    : pasteboard_(pasteboard), rememberedFolders_(rememberedFolders), fileManager_(makeDesktopFileManager())
{
}

void Sharing::setFileManager(std::shared_ptr<FileManager> manager)
{
    fileManager_ = manager ? std::move(manager) : makeDesktopFileManager();
}

bool Sharing::isFile(const QVariant& item)
{
    return !localFileOf(item).isEmpty();
}

QUrl Sharing::saveFolderFor(const QVariant& item) const
{
    return QUrl::fromLocalFile(initialSaveFolder(rememberedFolders_, kindOf(item)));
}

QUrl Sharing::suggestedFile(const QVariant& item, const QString& baseName) const
{
    const QString file = localFileOf(item);
    const QString name = file.isEmpty() ? baseName + u'.' + suffixFor(item) : QFileInfo(file).fileName();
    return QUrl::fromLocalFile(QDir(initialSaveFolder(rememberedFolders_, kindOf(item))).filePath(name));
}

Sharing::SaveOutcome Sharing::save(const QVariant& item, const QUrl& file, bool replace)
{
    const QString path = chosenPath(file);
    if (path.isEmpty()) {
        //: Share sheet: the chosen place to save to is not a file on this computer
        setError(tr("Choose a file on this computer."));
        return Failed;
    }
    QByteArray bytes;
    if (const QString source = localFileOf(item); !source.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            Log::line(u"UI", QStringLiteral("could not read %1: %2").arg(source, in.errorString()));
            //: Share sheet: the item cannot be written to a file
            setError(tr("This item cannot be saved."));
            return Failed;
        }
        bytes = in.readAll();
    } else if (const QImage image = imageOf(item); !image.isNull()) {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            //: Share sheet: the item cannot be written to a file
            setError(tr("This item cannot be saved."));
            return Failed;
        }
    } else if (const QString text = textOf(item); !text.isNull()) {
        bytes = text.toUtf8();
    } else {
        //: Share sheet: the item cannot be written to a file
        setError(tr("This item cannot be saved."));
        return Failed;
    }
    const SaveResult result = writeFileAtomically(path, bytes, replace);
    switch (result.outcome) {
    case SaveResult::Outcome::exists:
        return Exists;
    case SaveResult::Outcome::failed: {
        Log::line(u"UI", QStringLiteral("could not save to %1: %2").arg(path, result.reason));
        const QFileInfo target(path);
        //: Share sheet: saving failed. %1 is the file's name, %2 the folder, %3 the system's reason
        setError(tr("Couldn't save “%1” in %2: %3")
                     .arg(target.fileName(), displayPath(target.absolutePath()), result.reason));
        return Failed;
    }
    case SaveResult::Outcome::saved:
        break;
    }
    rememberSaveFolder(rememberedFolders_, kindOf(item), QFileInfo(path).absolutePath());
    setError({});
    return Saved;
}

QString Sharing::savedText(const QUrl& file)
{
    //: Share sheet: where the shared item was saved; %1 is the file's path
    return tr("Saved to %1").arg(displayPath(chosenPath(file)));
}

QString Sharing::existsText(const QUrl& file)
{
    const QFileInfo target(chosenPath(file));
    //: Share sheet: the chosen file exists already. %1 is its name, %2 its folder
    return tr("“%1” already exists in %2.").arg(target.fileName(), displayPath(target.absolutePath()));
}

void Sharing::showInFolder(const QUrl& file)
{
    const QString path = chosenPath(file);
    if (path.isEmpty())
        return;
    setFolderError({});
    QPointer<Sharing> self(this);
    const QString folder = QFileInfo(path).absolutePath();
    fileManager_->showItem(path, [self, folder](bool shown) {
        if (self)
            self->setFolderError(shown ? QString() : folderErrorText(folder));
    });
}

QString Sharing::folderErrorText(const QString& folder)
{
    //: Share sheet: Show in Folder found no file manager to show the folder; %1 is the folder's path
    return tr("No file manager could show %1.").arg(displayPath(folder));
}

void Sharing::setFolderError(const QString& error)
{
    if (error == folderError_)
        return;
    folderError_ = error;
    Q_EMIT folderErrorChanged();
}

bool Sharing::copyToPasteboard(const QVariant& item)
{
    if (const QString source = localFileOf(item); !source.isEmpty()) {
        // A document handed on as a file is text (a route, a note): copying gives its text.
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            //: Share sheet: the item cannot be copied
            setError(tr("This item cannot be copied."));
            return false;
        }
        pasteboard_.setString(QString::fromUtf8(in.readAll()));
    } else if (const QImage image = imageOf(item); !image.isNull()) {
        pasteboard_.setImage(image);
    } else if (const QString text = textOf(item); !text.isNull()) {
        pasteboard_.setString(text);
    } else {
        //: Share sheet: the item cannot be copied
        setError(tr("This item cannot be copied."));
        return false;
    }
    setError({});
    return true;
}

void Sharing::setError(const QString& error)
{
    if (error == lastError_)
        return;
    lastError_ = error;
    Q_EMIT lastErrorChanged();
}

} // namespace vexlo::ui
