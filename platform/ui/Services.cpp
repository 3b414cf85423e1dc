#include "platform/ui/Services.h"

#include "platform/core/Log.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSaveFile>

namespace vexlo::ui {
namespace {

Q_LOGGING_CATEGORY(lcUi, "vexlo.ui", QtWarningMsg)

template <typename T> T* owned(T* instance)
{
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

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

Haptics* Haptics::shared()
{
    static Haptics* instance = new Haptics;
    return instance;
}

Haptics* Haptics::create(QQmlEngine*, QJSEngine*)
{
    return owned(shared());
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

Pasteboard* Pasteboard::shared()
{
    static Pasteboard* instance = new Pasteboard;
    return instance;
}

Pasteboard* Pasteboard::create(QQmlEngine*, QJSEngine*)
{
    return owned(shared());
}

Pasteboard::Pasteboard()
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

WebLinks* WebLinks::shared()
{
    static WebLinks* instance = new WebLinks;
    return instance;
}

WebLinks* WebLinks::create(QQmlEngine*, QJSEngine*)
{
    return owned(shared());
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

Sharing* Sharing::shared()
{
    static Sharing* instance = new Sharing;
    return instance;
}

Sharing* Sharing::create(QQmlEngine*, QJSEngine*)
{
    return owned(shared());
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

bool Sharing::saveToFile(const QVariant& item, const QUrl& file)
{
    if (!file.isLocalFile()) {
        //: Share sheet: the chosen place to save to is not a file on this computer
        setError(tr("Choose a file on this computer."));
        return false;
    }
    const QString path = file.toLocalFile();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        Log::line(u"UI", QStringLiteral("could not save to %1: %2").arg(path, out.errorString()));
        //: Share sheet: saving to the chosen file failed; %1 is the system's reason
        setError(tr("The file could not be saved: %1").arg(out.errorString()));
        return false;
    }
    bool written = false;
    if (const QString source = localFileOf(item); !source.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            out.cancelWriting();
            Log::line(u"UI", QStringLiteral("could not read %1: %2").arg(source, in.errorString()));
            //: Share sheet: the item cannot be written to a file
            setError(tr("This item cannot be saved."));
            return false;
        }
        const QByteArray bytes = in.readAll();
        written = out.write(bytes) == bytes.size();
    } else if (const QImage image = imageOf(item); !image.isNull()) {
        written = image.save(&out, "PNG");
    } else if (const QString text = textOf(item); !text.isNull()) {
        written = out.write(text.toUtf8()) == text.toUtf8().size();
    } else {
        out.cancelWriting();
        //: Share sheet: the item cannot be written to a file
        setError(tr("This item cannot be saved."));
        return false;
    }
    // QSaveFile keeps an existing file intact unless the whole new one was written.
    if (!written || !out.commit()) {
        Log::line(u"UI", QStringLiteral("could not save to %1: %2").arg(path, out.errorString()));
        //: Share sheet: saving to the chosen file failed; %1 is the system's reason
        setError(tr("The file could not be saved: %1").arg(out.errorString()));
        return false;
    }
    setError({});
    return true;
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
        Pasteboard::shared()->setString(QString::fromUtf8(in.readAll()));
    } else if (const QImage image = imageOf(item); !image.isNull()) {
        Pasteboard::shared()->setImage(image);
    } else if (const QString text = textOf(item); !text.isNull()) {
        Pasteboard::shared()->setString(text);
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
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

} // namespace vexlo::ui
