#pragma once
// The platform services the views call: haptics, the pasteboard, opening web addresses and the share sheet.
#include <QImage>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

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

    static Haptics* shared();
    static Haptics* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void impact(int style = Medium);
    Q_INVOKABLE void notification(int type = Success);
    Q_INVOKABLE void selection();

private:
    Haptics() = default;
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
    static Pasteboard* shared();
    static Pasteboard* create(QQmlEngine*, QJSEngine*);

    QString string() const;
    void setString(const QString& text);
    bool hasStrings() const { return !string().isEmpty(); }
    Q_INVOKABLE void setImage(const QImage& image);
    QImage image() const;

Q_SIGNALS:
    void changed();

private:
    Pasteboard();
};

/// Opens web addresses in the desktop's browser or mail program. Only http, https and mailto addresses
/// are opened: a link from outside must not start programs or open local files. QML: `WebLinks`.
class WebLinks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WebLinks* shared();
    static WebLinks* create(QQmlEngine*, QJSEngine*);

    /// True for an address `open` accepts.
    Q_INVOKABLE static bool isOpenable(const QUrl& url);
    /// Hands the address to the desktop; false (with a log line) when it is refused or nothing opened it.
    Q_INVOKABLE bool open(const QUrl& url);

private:
    WebLinks() = default;
};

/// What the share sheet does on Linux: saves an item (text, a web address or an image) to a file the user
/// picks, or copies it. The `ShareSheet` QML view asks for the file; this does the work. QML: `Sharing`.
class Sharing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The last failure's text for the user (empty after a success).
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    static Sharing* shared();
    static Sharing* create(QQmlEngine*, QJSEngine*);

    /// The file suffix an item is saved with: "png" for images, "txt" for text and addresses, a local file's own
    /// (an exported document, handed on as a file URL).
    Q_INVOKABLE static QString suffixFor(const QVariant& item);
    /// The save dialog's filter for that suffix ("PNG (*.png)", "GPX (*.gpx)").
    Q_INVOKABLE static QStringList nameFiltersFor(const QVariant& item);
    /// Writes the item to a local file (replacing it; a file item is copied); false with `lastError` set when
    /// that fails.
    Q_INVOKABLE bool saveToFile(const QVariant& item, const QUrl& file);
    /// Puts the item on the pasteboard (a file item as its text); false for an item that is neither text,
    /// address, file nor image.
    Q_INVOKABLE bool copyToPasteboard(const QVariant& item);
    QString lastError() const { return m_lastError; }
    /// Forgets the last failure (a share sheet that opens again starts clean).
    Q_INVOKABLE void clearError() { setError({}); }

Q_SIGNALS:
    void lastErrorChanged();

private:
    Sharing() = default;
    void setError(const QString& error);

    QString m_lastError;
};

} // namespace vexlo::ui
