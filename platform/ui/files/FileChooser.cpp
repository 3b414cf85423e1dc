/*
 * Runs one file question from `open()` to a single `accepted` or `rejected`, over D-Bus or in a
 * QML window. `open()` builds a FileRequest, and the portal turns it into a method call whose real
 * result comes later, as a Response signal caught by a short-lived PortalRequest. That answer goes
 * back through a callback, which sets the selected file or, on failure, falls back to the window.
 * Both routes end in `finish()`, which closes the window before it signals. `visible_` and
 * `generation_` decide whether a late answer still counts, so both are set before anything is
 * asked.
 */
#include "platform/ui/files/FileChooser.h"

#include "platform/core/Log.h"
#include "platform/ui/QmlInstance.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>

#include <mutex>

namespace vexlo::ui {

// Writes a rule as the D-Bus structure (us). The order of the fields is the wire format, so it has
// to match the reading operator below and what the portal expects.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilterRule& rule)
{
    argument.beginStructure();
    argument << rule.type << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilterRule& rule)
{
    argument.beginStructure();
    argument >> rule.type >> rule.pattern;
    argument.endStructure();
    return argument;
}

// Nests the rules as an array inside the filter's structure, which gives (sa(us)). The list is
// streamed through the rule operator above, so a change there changes this format too.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFilter& filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

namespace {

// QtDBus can marshal a custom type held in a QVariant only once it is registered, and `ask()` puts
// the filters into a variant map. The list types need their own registration beside the element
// types. The once flag is there because each FileChooserPortal that is built calls this.
void registerPortalTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<PortalFilters>();
    });
}

const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QUrl windowView(QStringLiteral("qrc:/qt/qml/Vexlo/UI/FileChooserWindow.qml"));

/// One question to the portal: listens for its Response signal on the request object and answers once.
class PortalRequest : public QObject
{
    Q_OBJECT
public:
    // The parent owns the request until it has been answered; `answer()` then schedules its
    // deletion.
    PortalRequest(QDBusConnection bus, std::function<void(PortalAnswer)> done, QObject* parent)
        : QObject(parent), bus_(std::move(bus)), done_(std::move(done))
    {
    }

    /// Listens on `path` (the one the request was given, or the one the portal says it made).
    void listen(const QString& path)
    {
        // The usual case when the portal's reply names the path that was predicted: the
        // subscription made before the call stays untouched, with no gap in which a Response could
        // slip by.
        if (path == path_)
            return;
        // One path is listened to at a time. Moving to another drops the old match first, so a
        // signal on the old path no longer reaches this request.
        if (!path_.isEmpty())
            bus_.disconnect(QString::fromLatin1(FileChooserPortal::service), path_, requestInterface,
                            QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
        path_ = path;
        bus_.connect(QString::fromLatin1(FileChooserPortal::service), path_, requestInterface,
                     QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    }

    // Goes through `answer()` like a real Response, so whichever comes first is the one the caller
    // hears.
    void fail(const QString& error) { answer({PortalAnswer::Outcome::failed, {}, error}); }

public Q_SLOTS:
    // Connected by name through SLOT(), so the name and the parameter types must stay in step with
    // the strings in `listen()` and `answer()`; the compiler does not check them.
    void response(uint code, const QVariantMap& results)
    {
        // 0: chosen, 1: cancelled by the person, 2: ended another way (the backend failed).
        if (code == 1) {
            answer({PortalAnswer::Outcome::cancelled, {}, {}});
            return;
        }
        if (code != 0) {
            answer({PortalAnswer::Outcome::failed, {}, QStringLiteral("the portal ended the request (%1)").arg(code)});
            return;
        }
        QList<QUrl> files;
        for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
            const QUrl url(uri);
            if (url.isLocalFile())
                files.append(url);
        }
        // Keeps the rule that a chosen answer holds at least one file; `FileChooser::open()` takes
        // the first without looking.
        if (files.isEmpty()) {
            answer({PortalAnswer::Outcome::failed, {}, QStringLiteral("the portal chose no local file")});
            return;
        }
        answer({PortalAnswer::Outcome::chosen, files, {}});
    }

private:
    // The single way out of a request. An empty `done_` means it has been answered, and later
    // calls do nothing.
    void answer(const PortalAnswer& answer)
    {
        if (!done_)
            return;
        // The callback is moved out before it runs, so anything that leads back here during the
        // call finds `done_` empty and cannot answer twice.
        const auto done = std::exchange(done_, {});
        if (!path_.isEmpty())
            bus_.disconnect(QString::fromLatin1(FileChooserPortal::service), path_, requestInterface,
                            QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
        // Deferred, since this may be running inside the request's own slot; the object stays
        // valid until control is back in the event loop.
        deleteLater();
        done(answer);
    }

    QDBusConnection bus_;
    std::function<void(PortalAnswer)> done_;
    QString path_;
};

} // namespace

// "Images (*.png *.jpg)" becomes the name "Images" with the rules (0, "*.png") and (0, "*.jpg").
// The order of the filters is kept, and `ask()` preselects the first.
PortalFilters portalFilters(const QStringList& nameFilters)
{
    // The first group is greedy and the second admits no parentheses, so the last pair holds the
    // patterns: "Tracks (GPS) (*.gpx)" gives the name "Tracks (GPS)" and the glob "*.gpx".
    static const QRegularExpression patterns(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    PortalFilters filters;
    for (const QString& nameFilter : nameFilters) {
        const QRegularExpressionMatch match = patterns.match(nameFilter);
        PortalFilter filter;
        filter.name = match.hasMatch() ? match.captured(1).trimmed() : nameFilter.trimmed();
        const QString globs = match.hasMatch() ? match.captured(2) : nameFilter;
        for (const QString& glob : globs.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            filter.rules.append({0, glob});
        // "(*.gpx)" has no text before the parentheses, so its patterns serve as the name.
        if (filter.name.isEmpty())
            filter.name = globs.trimmed();
        // A filter such as "All ()" yields no rule and is left out, so each filter sent has
        // something to match.
        if (!filter.rules.isEmpty())
            filters.append(filter);
    }
    return filters;
}

FileChooserPortal::FileChooserPortal(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus))
{
    registerPortalTypes();
}

// Asks the bus daemon and waits for its replies, so it blocks briefly. A service that is not
// running still counts when the bus can activate it, since the method call in `ask()` would start
// it.
bool FileChooserPortal::isAvailable() const
{
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    const QString name = QString::fromLatin1(service);
    if (bus_.interface()->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = bus_.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

QString FileChooserPortal::windowHandle(QWindow* window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    // Window id 27262979 gives "x11:1a00003". `winId()` creates the native window if there is none
    // yet.
    return QStringLiteral("x11:%1").arg(quintptr(window->winId()), 0, 16);
}

// Returns before the person has chosen: the method's reply brings only the request object's path,
// and the choice comes in the Response signal. Without a bus, `done` runs before this function
// returns, so the caller's state must be ready beforehand.
void FileChooserPortal::ask(const FileRequest& request, const QString& parentWindow,
                            std::function<void(PortalAnswer)> done)
{
    auto* pending = new PortalRequest(bus_, std::move(done), this);
    if (!bus_.isConnected()) {
        pending->fail(QStringLiteral("no session bus"));
        return;
    }
    // The request object's path is known before the call, so its answer cannot come before we listen.
    const QString token = QStringLiteral("vexlo%1_%2").arg(QCoreApplication::applicationPid()).arg(++requests_);
    QString sender = bus_.baseService();
    // The portal builds the path from the caller's unique name without its colon and with dots as
    // underscores: ":1.42" becomes "1_42". With process 900 and its first request the path ends in
    // "/1_42/vexlo900_1".
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    pending->listen(path);

    // The token makes the portal use the last path element predicted above; the counter in it
    // keeps requests of one process apart.
    QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("modal"), true}};
    if (!request.acceptLabel.isEmpty())
        options.insert(QStringLiteral("accept_label"), request.acceptLabel);
    const PortalFilters filters = portalFilters(request.nameFilters);
    if (!filters.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.first()));
    }
    // The portal takes the folder as a byte array ending in a null byte, not as a string, because
    // file names on disk need not be valid Unicode text.
    if (!request.folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(request.folder) + '\0');
    const bool save = request.mode == FileRequest::Mode::save;
    if (save && !request.fileName.isEmpty())
        options.insert(QStringLiteral("current_name"), request.fileName);

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(objectPath),
                                                       QString::fromLatin1(interface),
                                                       save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
    call << parentWindow << request.title << options;
    // The watcher is a child of the request, so it goes when the request goes and its callback
    // cannot run for one already deleted.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), pending);
    QPointer<PortalRequest> guard(pending);
    connect(watcher, &QDBusPendingCallWatcher::finished, pending, [guard](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (!guard)
            return;
        // A call that failed made no request object, so no Response will come; the failure has to
        // be reported from here.
        if (reply.isError()) {
            guard->fail(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            return;
        }
        // A portal older than the handle token makes a path of its own.
        guard->listen(reply.value().path());
    });
}

FileChoosers::FileChoosers(QObject* parent)
    : QObject(parent), portal_(std::make_unique<FileChooserPortal>(QDBusConnection::sessionBus()))
{
}

FileChoosers* FileChoosers::create(QQmlEngine*, QJSEngine*)
{
    return QmlInstance<FileChoosers>::create();
}

// Destroys the previous portal together with its pending requests, so a pointer taken from
// `portal()` earlier is no longer valid. `open()` fetches it afresh each time.
void FileChoosers::setBus(QDBusConnection bus)
{
    portal_ = std::make_unique<FileChooserPortal>(std::move(bus));
}

FileChooser::FileChooser(QObject* parent) : QObject(parent) {}

FileChooser::~FileChooser()
{
    // At once, the one on show and those closed but not yet gone: their bindings read this chooser. What a window
    // tells as it goes is no longer for this chooser, which is going too.
    closed_.append(window_);
    window_ = nullptr;
    // The list holds guarded pointers: a window whose deferred deletion has already run reads as
    // null and is skipped.
    for (const QPointer<QQuickWindow>& window : std::as_const(closed_)) {
        if (!window)
            continue;
        QObject::disconnect(window.data(), nullptr, this, nullptr);
        delete window.data();
    }
}

void FileChooser::setService(FileChoosers* service)
{
    if (service_ == service)
        return;
    service_ = service;
    Q_EMIT serviceChanged();
}

// `requestChanged` also notifies the derived texts and the start folder, so a new mode refreshes
// the default "Open" or "Save" in bindings. Returning early on an equal value keeps bindings from
// being evaluated again for nothing, as in the other setters.
void FileChooser::setFileMode(Mode mode)
{
    if (mode_ == mode)
        return;
    mode_ = mode;
    Q_EMIT requestChanged();
}

void FileChooser::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    Q_EMIT requestChanged();
}

void FileChooser::setAcceptLabel(const QString& label)
{
    if (acceptLabel_ == label)
        return;
    acceptLabel_ = label;
    Q_EMIT requestChanged();
}

void FileChooser::setNameFilters(const QStringList& filters)
{
    if (nameFilters_ == filters)
        return;
    nameFilters_ = filters;
    Q_EMIT requestChanged();
}

void FileChooser::setCurrentFolder(const QUrl& folder)
{
    if (currentFolder_ == folder)
        return;
    currentFolder_ = folder;
    Q_EMIT requestChanged();
}

// The signal also covers `suggestedName`, which is computed from this URL.
void FileChooser::setSelectedFile(const QUrl& file)
{
    if (selectedFile_ == file)
        return;
    selectedFile_ = file;
    Q_EMIT selectedFileChanged();
}

void FileChooser::setDefaultSuffix(const QString& suffix)
{
    if (defaultSuffix_ == suffix)
        return;
    defaultSuffix_ = suffix;
    Q_EMIT requestChanged();
}

void FileChooser::setParentWindow(QWindow* window)
{
    if (parentWindow_ == window)
        return;
    parentWindow_ = window;
    Q_EMIT requestChanged();
}

QString FileChooser::acceptText() const
{
    if (!acceptLabel_.isEmpty())
        return acceptLabel_;
    return mode_ == SaveFile ? tr("Save", "File chooser: the button that saves")
                             : tr("Open", "File chooser: the button that opens the chosen file");
}

QString FileChooser::titleText() const
{
    if (!title_.isEmpty())
        return title_;
    return mode_ == SaveFile ? tr("Save", "File chooser: the title of a save")
                             : tr("Open", "File chooser: the title of a choice of a file to open");
}

QString FileChooser::suggestedName() const
{
    return selectedFile_.isLocalFile() ? QFileInfo(selectedFile_.toLocalFile()).fileName() : selectedFile_.fileName();
}

// The title is filled in with the mode's default, but the accept label goes out as it was set, so
// that `ask()` can omit an empty one and leave the wording to the portal.
FileRequest FileChooser::request() const
{
    FileRequest request;
    request.mode = mode_ == SaveFile ? FileRequest::Mode::save : FileRequest::Mode::open;
    request.title = titleText();
    request.acceptLabel = acceptLabel_;
    request.nameFilters = nameFilters_;
    request.folder = currentFolder_.isLocalFile() ? currentFolder_.toLocalFile() : QString();
    // Checked on disk at each call, so a folder deleted since it was set gives way to the home
    // folder.
    if (request.folder.isEmpty() || !QFileInfo(request.folder).isDir())
        request.folder = QDir::homePath();
    if (mode_ == SaveFile)
        request.fileName = suggestedName();
    return request;
}

void FileChooser::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    Q_EMIT visibleChanged();
}

void FileChooser::open()
{
    if (visible_)
        return;
    confirmedOverwrite_ = false;
    // Set before the portal is asked: the callback drops answers while `visible_` is false, and
    // the callback can run before `ask()` returns.
    setVisible(true);
    // Marks earlier answers as stale. If this call gets 1, a `reject()` makes it 2 and the next
    // `open()` 3, so an answer carrying 1 is ignored even though the chooser is visible again.
    const quint64 generation = ++generation_;
    FileChooserPortal* portal = service_ ? &service_->portal() : nullptr;
    if (!portal || !portal->isAvailable()) {
        showWindow();
        return;
    }
    // The pending request belongs to the portal, not to this chooser, and can outlive it.
    QPointer<FileChooser> self(this);
    portal->ask(request(), FileChooserPortal::windowHandle(parentWindow_), [self, generation](PortalAnswer answer) {
        if (!self || generation != self->generation_ || !self->visible_)
            return; // given up meanwhile
        switch (answer.outcome) {
        case PortalAnswer::Outcome::chosen: {
            QUrl file = answer.files.first();
            bool asked = self->mode_ == SaveFile;
            const QString path = file.toLocalFile();
            // With the suffix "gpx", "/home/a/track" becomes "/home/a/track.gpx", while
            // "/home/a/track.v2" already has a suffix and stays as it is.
            if (self->mode_ == SaveFile && !self->defaultSuffix_.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
                // The portal asked about the name without the suffix, not about this one.
                file = QUrl::fromLocalFile(path + QLatin1Char('.') + self->defaultSuffix_);
                asked = false;
            }
            // Both values are in place before the signal that announces them, so a handler never
            // sees the new file with the old confirmation. The signal is sent even for an
            // unchanged file, as the confirmation may differ.
            self->confirmedOverwrite_ = asked;
            self->selectedFile_ = file;
            Q_EMIT self->selectedFileChanged();
            self->finish(true);
            return;
        }
        case PortalAnswer::Outcome::cancelled:
            self->finish(false);
            return;
        case PortalAnswer::Outcome::failed:
            Log::line(
                u"UI",
                QStringLiteral("the desktop's file chooser failed (%1); Vexlo's own opens instead").arg(answer.error));
            // `visible_` is still true, so the same `open()` carries on in the window and the view
            // sees no rejection in between.
            self->showWindow();
            return;
        }
    });
}

void FileChooser::showWindow()
{
    // Null when the chooser was not created by a QML engine. The question then ends as rejected,
    // so that `open()` still gets its answer.
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        Log::line(u"UI", QStringLiteral("no view engine to draw the file chooser"));
        finish(false);
        return;
    }
    QQmlComponent component(engine, windowView);
    // The chooser is handed over as an initial property, so the view's bindings can read it from
    // their first evaluation.
    QObject* object = component.createWithInitialProperties({{QStringLiteral("chooser"), QVariant::fromValue(this)}});
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        // The view ships with the module: failing to build it is a programming error.
        qFatal("FileChooser: %s", qPrintable(component.errorString()));
    }
    // Keeps the JavaScript garbage collector from deleting the window; `closeWindow()` and the
    // destructor do that.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    if (parentWindow_) {
        window->setTransientParent(parentWindow_);
        // Modal to the app's window: its input is held while the chooser is up, as Qt's window modality would,
        // which would also take the keyboard from whatever has it the moment the chooser shows.
        parentWindow_->installEventFilter(this);
    }
    window_ = window;
    // Closed from its title bar: given up.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool shown) {
        // `closeWindow()` clears `window_` before it hides the window, so this test is false for a
        // close of our own and no second outcome is sent.
        if (!shown && window_ == window && visible_)
            reject();
    });
    Q_EMIT windowChanged();
    window->show();
    // The keys go to the chooser when the app had them; it takes no focus from another program.
    if (parentWindow_ && parentWindow_->isActive())
        window->requestActivate();
}

void FileChooser::closeWindow()
{
    if (!window_)
        return;
    QQuickWindow* window = window_;
    if (parentWindow_) {
        // Input has to reach the app's window again before it is activated and before any handler
        // of the result runs.
        parentWindow_->removeEventFilter(this);
        // The keys go back to the app when the chooser had them.
        if (window->isActive())
            parentWindow_->requestActivate();
    }
    // Cleared before the hide below, whose `visibleChanged` would otherwise be taken for the
    // person closing the window.
    window_ = nullptr;
    window->hide();
    // Later: the window's own handler may be what closes it.
    window->deleteLater();
    // Drops entries whose window is gone, so the list does not grow with each use. The window
    // added next stays listed until it is deleted, in case the destructor comes first.
    closed_.removeAll(nullptr);
    closed_.append(window);
    Q_EMIT windowChanged();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event)
{
    // The filter acts only on the current parent while our window is up; other events go their
    // normal way.
    if (watched != parentWindow_ || !window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        // A click on the app brings the chooser to the front, where the person is expected.
        window_->raise();
        window_->requestActivate();
        return true;
    // Swallowed without raising the chooser, so that moving or scrolling over the app does not
    // bring it forward. Events not named here, such as paint and resize, still reach the app's
    // window.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// The window is closed and `visible_` is false before the result is signalled, so a handler of
// `accepted` or `rejected` can call `open()` again at once.
void FileChooser::finish(bool accepted)
{
    closeWindow();
    setVisible(false);
    if (accepted)
        Q_EMIT this->accepted();
    else
        Q_EMIT rejected();
}

void FileChooser::reject()
{
    if (!visible_)
        return;
    ++generation_; // a portal's late answer is dropped
    finish(false);
}

// A URL that is not local is ignored and the chooser stays up. The new state is stored before the
// signals, and `finish()` comes last because its handlers read `selectedFile`.
void FileChooser::choose(const QUrl& file, bool confirmedOverwrite)
{
    if (!visible_ || !file.isLocalFile())
        return;
    confirmedOverwrite_ = confirmedOverwrite;
    selectedFile_ = file;
    Q_EMIT selectedFileChanged();
    finish(true);
}

} // namespace vexlo::ui

#include "FileChooser.moc"
