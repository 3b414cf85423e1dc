#pragma once
// The platform services the views call: haptics, the pasteboard, opening web addresses and the share sheet.
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace vexlo {
class DefaultsSuite;
}

namespace vexlo::ui {

class FileManager;

/// Taptic feedback. Linux desktops have none: each call is a debug line in the "vexlo.ui" category.
/// QML reads it as the singleton `Haptics`.
class Haptics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Impact { Light, Medium, Heavy, Soft, Rigid };
    Q_ENUM(Impact)
    enum Notification { Success, Warning, Error };
    Q_ENUM(Notification)

    explicit Haptics(QObject* parent);
    static Haptics* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void impact(int style = Medium);
    Q_INVOKABLE void notification(int type = Success);
    Q_INVOKABLE void selection();
};

/// The general pasteboard, on the desktop clipboard. QML reads it as the singleton `Pasteboard`.
class Pasteboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString string READ string WRITE setString NOTIFY changed)
    Q_PROPERTY(bool hasStrings READ hasStrings NOTIFY changed)

public:
    explicit Pasteboard(QObject* parent);
    static Pasteboard* create(QQmlEngine*, QJSEngine*);

    QString string() const;
    void setString(const QString& text);
    bool hasStrings() const { return !string().isEmpty(); }
    Q_INVOKABLE void setImage(const QImage& image);
    QImage image() const;

Q_SIGNALS:
    void changed();
};

/// Opens web addresses in the desktop's browser or mail program. Only http, https and mailto addresses
/// are opened: a link from outside must not start programs or open local files. QML: `WebLinks`.
class WebLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit WebLinks(QObject* parent) : QObject(parent) {}
    static WebLinks* create(QQmlEngine*, QJSEngine*);

    /// True for an address `open` accepts.
    Q_INVOKABLE static bool isOpenable(const QUrl& url);
    /// Hands the address to the desktop; false (with a log line) when it is refused or nothing opened it.
    Q_INVOKABLE bool open(const QUrl& url);
};

/// What the share sheet does on Linux: saves an item (text, a web address, an image, or a file such as an exported
/// route) to a file the user picks, or copies it. The `ShareSheet` QML view asks for the file; this does the work.
/// QML: `Sharing`.
class Sharing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The last failure's text for the user (empty after a success).
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    /// Why the last "Show in Folder" showed nothing (empty once one worked, and when a share starts).
    Q_PROPERTY(QString folderError READ folderError NOTIFY folderErrorChanged)

public:
    enum SaveOutcome { Saved, Exists, Failed };
    Q_ENUM(SaveOutcome)

    /// Copies to `pasteboard` and keeps the folders last saved in in `rememberedFolders` (the app's standard suite;
    /// none in a program that saves nothing), both of which must outlive it.
    Sharing(Pasteboard& pasteboard, DefaultsSuite* rememberedFolders);
    static Sharing* create(QQmlEngine*, QJSEngine*);

    /// Where "Show in Folder" goes: the desktop's file manager, unless a test gives its own (none gives the
    /// desktop's back).
    void setFileManager(std::shared_ptr<FileManager> manager);

    /// A local file handed on whole (an exported document): on the desktop, sharing it means saving it.
    Q_INVOKABLE static bool isFile(const QVariant& item);
    /// Where the save dialog opens: the folder the person last saved such an item in (pictures for images,
    /// documents for the rest), else their pictures or documents folder, else their home folder.
    Q_INVOKABLE QUrl saveFolderFor(const QVariant& item) const;
    /// The file the save dialog suggests, in that folder: a file item under its own name, anything else as
    /// `baseName` with the item's suffix.
    Q_INVOKABLE QUrl suggestedFile(const QVariant& item, const QString& baseName) const;
    /// Saves the item as `file`, whole or not at all (see `writeFileAtomically`); an existing file is replaced
    /// only with `replace` (the dialog asked the person, or the sheet did), else the answer is `Exists`. `Failed`
    /// sets `lastError`; `Saved` remembers the folder for the next save.
    Q_INVOKABLE SaveOutcome save(const QVariant& item, const QUrl& file, bool replace);
    /// "Saved to ~/Documents/Morning_Run_2025-03-02.gpx".
    Q_INVOKABLE static QString savedText(const QUrl& file);
    /// "“Morning_Run_2025-03-02.gpx” already exists in ~/Documents."
    Q_INVOKABLE static QString existsText(const QUrl& file);
    /// Shows the saved file in the desktop's file manager; says in `folderError` when nothing showed it.
    Q_INVOKABLE void showInFolder(const QUrl& file);
    /// "No file manager could show ~/Documents."
    static QString folderErrorText(const QString& folder);

    /// The file suffix an item is saved with: "png" for images, "txt" for text and addresses, a local file's own
    /// (an exported document, handed on as a file URL).
    Q_INVOKABLE static QString suffixFor(const QVariant& item);
    /// The save dialog's filter for that suffix ("PNG (*.png)", "GPX (*.gpx)").
    Q_INVOKABLE static QStringList nameFiltersFor(const QVariant& item);
    /// Writes the item to a local file (replacing it; a file item is copied); false with `lastError` set when
    /// that fails.
    Q_INVOKABLE bool saveToFile(const QVariant& item, const QUrl& file) { return save(item, file, true) == Saved; }
    /// Puts the item on the pasteboard (a file item as its text); false for an item that is neither text,
    /// address, file nor image.
    Q_INVOKABLE bool copyToPasteboard(const QVariant& item);
    QString lastError() const { return lastError_; }
    QString folderError() const { return folderError_; }
    /// Forgets the last failure (a share sheet that opens again starts clean).
    Q_INVOKABLE void clearError()
    {
        setError({});
        setFolderError({});
    }

Q_SIGNALS:
    void lastErrorChanged();
    void folderErrorChanged();

private:
    void setError(const QString& error);
    void setFolderError(const QString& error);

    Pasteboard& pasteboard_;
    DefaultsSuite* const rememberedFolders_;
    QString lastError_;
    QString folderError_;
    std::shared_ptr<FileManager> fileManager_;
};

} // namespace vexlo::ui
