#pragma once
// Choosing a file on the desktop: the desktop's file chooser portal where one answers on the session bus, else a
// window of our own beside the app's (FileChooserWindow.qml), sized for a desktop and drawn in the app's
// appearance. Qt's own dialogs will not do: QtQuick.Dialogs draws its fallback inside the phone-sized window, and
// QFileDialog would make the app a widgets application for one dialog.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace vexlo::ui {

/// One question to a file chooser: what the person chooses, and where the chooser starts.
struct FileRequest
{
    enum class Mode { open, save };
    Mode mode = Mode::open;
    QString title;
    QString acceptLabel;
    /// The filters in the form QtQuick's dialogs take them: "Images (*.png *.jpg)".
    QStringList nameFilters;
    /// The local folder the chooser opens in.
    QString folder;
    /// For a save: the name it suggests.
    QString fileName;
};

/// One rule of a portal filter: a glob pattern (type 0) or a MIME type (1).
struct PortalFilterRule
{
    uint type = 0;
    QString pattern;
    bool operator==(const PortalFilterRule&) const = default;
};

/// A portal filter, a(us) under a name: the D-Bus form of one name filter.
struct PortalFilter
{
    QString name;
    QList<PortalFilterRule> rules;
    bool operator==(const PortalFilter&) const = default;
};
using PortalFilters = QList<PortalFilter>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule);
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter);

/// The name filters in the portal's form: "GPX (*.gpx)" is the filter "GPX" with the glob "*.gpx"; a filter
/// without patterns in parentheses is its own single pattern.
PortalFilters portalFilters(const QStringList& nameFilters);

/// How a question to the portal ended.
struct PortalAnswer
{
    enum class Outcome { chosen, cancelled, failed };
    Outcome outcome = Outcome::failed;
    QList<QUrl> files;
    /// For `failed`: what went wrong, for the log.
    QString error;
};

/// The freedesktop FileChooser portal (org.freedesktop.portal.FileChooser) on one bus.
class FileChooserPortal : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.FileChooser";

    explicit FileChooserPortal(QDBusConnection bus, QObject* parent = nullptr);

    /// True when the bus is connected and the portal service runs on it or the bus can start it.
    bool isAvailable() const;
    /// Asks the portal and answers once, on this object's thread. `parentWindow` is the portal's handle of the
    /// window that asks ("x11:1a00003"), or empty.
    void ask(const FileRequest& request, const QString& parentWindow, std::function<void(PortalAnswer)> done);

    /// The portal's handle of a window: "x11:" and its X window id in hexadecimal on X11, else empty (a Wayland
    /// handle needs a protocol Qt 6.4 does not offer).
    static QString windowHandle(QWindow* window);

private:
    QDBusConnection bus_;
    quint64 requests_ = 0;
};

/// What QML's file choosers ask through: the portal on the session bus, or on the bus a test gives.
/// QML: `FileChoosers`.
class FileChoosers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// Asks the portal on the session bus.
    explicit FileChoosers(QObject* parent);
    static FileChoosers* create(QQmlEngine*, QJSEngine*);

    /// Another bus from now on (a test's, or one without the portal).
    void setBus(QDBusConnection bus);
    FileChooserPortal& portal() { return *portal_; }

private:
    std::unique_ptr<FileChooserPortal> portal_;
};

/// A file chooser for a view: `open()` asks the portal, or shows the window of our own when none answers (or the
/// one that answers fails); `accepted` or `rejected` follows once.
///     FileChooser { service: FileChoosers; fileMode: FileChooser.SaveFile; onAccepted: save(selectedFile) }
class FileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vexlo::ui::FileChoosers* service READ service WRITE setService NOTIFY serviceChanged REQUIRED)
    Q_PROPERTY(Mode fileMode READ fileMode WRITE setFileMode NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY requestChanged)
    /// The button that chooses ("Save", "Open"); empty gives the mode's own.
    Q_PROPERTY(QString acceptLabel READ acceptLabel WRITE setAcceptLabel NOTIFY requestChanged)
    /// The text of that button as the window of our own shows it: `acceptLabel`, else "Save" or "Open".
    Q_PROPERTY(QString acceptText READ acceptText NOTIFY requestChanged)
    /// The window's title: `title`, else "Save" or "Open".
    Q_PROPERTY(QString titleText READ titleText NOTIFY requestChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY requestChanged)
    Q_PROPERTY(QUrl currentFolder READ currentFolder WRITE setCurrentFolder NOTIFY requestChanged)
    /// Before `open()`: the file a save suggests (its name, in `currentFolder`). After `accepted`: the file chosen.
    Q_PROPERTY(QUrl selectedFile READ selectedFile WRITE setSelectedFile NOTIFY selectedFileChanged)
    /// The folder the chooser opens in: `currentFolder` while it is one, else the home folder.
    Q_PROPERTY(QUrl startFolder READ startFolder NOTIFY requestChanged)
    /// The name a save suggests: `selectedFile`'s.
    Q_PROPERTY(QString suggestedName READ suggestedName NOTIFY selectedFileChanged)
    /// Added to a saved name that has no suffix of its own ("gpx").
    Q_PROPERTY(QString defaultSuffix READ defaultSuffix WRITE setDefaultSuffix NOTIFY requestChanged)
    /// The window that asks: the portal puts its dialog over it, and the window of our own stays beside it.
    Q_PROPERTY(QWindow* parentWindow READ parentWindow WRITE setParentWindow NOTIFY requestChanged)
    /// True from `open()` until `accepted` or `rejected`.
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    /// True when the person was asked before a save replaces a file that is there: the portal's choosers ask, the
    /// window of our own asks when the chosen file exists.
    Q_PROPERTY(bool confirmedOverwrite READ confirmedOverwrite NOTIFY selectedFileChanged)
    /// The window of our own while it is up (null otherwise, and while the portal asks).
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)

public:
    enum Mode { OpenFile, SaveFile };
    Q_ENUM(Mode)

    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    FileChoosers* service() const { return service_; }
    void setService(FileChoosers* service);
    Mode fileMode() const { return mode_; }
    void setFileMode(Mode mode);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString acceptLabel() const { return acceptLabel_; }
    void setAcceptLabel(const QString& label);
    QString acceptText() const;
    QString titleText() const;
    QStringList nameFilters() const { return nameFilters_; }
    void setNameFilters(const QStringList& filters);
    QUrl currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const QUrl& folder);
    QUrl selectedFile() const { return selectedFile_; }
    void setSelectedFile(const QUrl& file);
    QUrl startFolder() const { return QUrl::fromLocalFile(request().folder); }
    QString suggestedName() const;
    QString defaultSuffix() const { return defaultSuffix_; }
    void setDefaultSuffix(const QString& suffix);
    QWindow* parentWindow() const { return parentWindow_; }
    void setParentWindow(QWindow* window);
    bool isVisible() const { return visible_; }
    bool confirmedOverwrite() const { return confirmedOverwrite_; }
    QQuickWindow* window() const { return window_; }

    /// The request `open()` makes of the chooser from these properties.
    FileRequest request() const;

    /// Asks the person; does nothing while the chooser is up.
    Q_INVOKABLE void open();
    /// Gives up: closes the window of our own (a portal's dialog cannot be closed from here, its answer is
    /// dropped) and sends `rejected`.
    Q_INVOKABLE void reject();
    /// The window of our own's answer: the file chosen, and whether it asked before replacing it.
    Q_INVOKABLE void choose(const QUrl& file, bool confirmedOverwrite);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void serviceChanged();
    void requestChanged();
    void selectedFileChanged();
    void visibleChanged();
    void windowChanged();
    void accepted();
    void rejected();

private:
    void setVisible(bool visible);
    void showWindow();
    void closeWindow();
    void finish(bool accepted);

    QPointer<FileChoosers> service_;
    Mode mode_ = OpenFile;
    QString title_;
    QString acceptLabel_;
    QStringList nameFilters_;
    QUrl currentFolder_;
    QUrl selectedFile_;
    QString defaultSuffix_;
    QPointer<QWindow> parentWindow_;
    bool visible_ = false;
    bool confirmedOverwrite_ = false;
    QPointer<QQuickWindow> window_;
    QList<QPointer<QQuickWindow>> closed_;
    /// Tells the portal's answer to this request from one to an earlier request that was given up.
    quint64 generation_ = 0;
};

} // namespace vexlo::ui

Q_DECLARE_METATYPE(vexlo::ui::PortalFilterRule)
Q_DECLARE_METATYPE(vexlo::ui::PortalFilter)
