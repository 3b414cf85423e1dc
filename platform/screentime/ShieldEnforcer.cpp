#include "platform/screentime/ShieldEnforcer.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vexlo::screentime {

// X11 --------------------------------------------------------------------------------------------------------

struct X11ActiveWindows::Connection
{
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t activeWindow = 0;
    xcb_atom_t wmClass = XCB_ATOM_WM_CLASS;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection()
    {
        notifier.reset();
        if (xcb)
            xcb_disconnect(xcb);
    }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(xcb, xcb_intern_atom(xcb, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return atom;
    }
};

std::unique_ptr<X11ActiveWindows> X11ActiveWindows::open(const QByteArray& display)
{
    auto connection = std::make_unique<Connection>();
    int screenNumber = 0;
    connection->xcb = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (!connection->xcb || xcb_connection_has_error(connection->xcb))
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    connection->root = screens.data->root;
    connection->activeWindow = connection->atom("_NET_ACTIVE_WINDOW");
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection->xcb, connection->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection->xcb);
    return std::unique_ptr<X11ActiveWindows>(new X11ActiveWindows(std::move(connection)));
}

X11ActiveWindows::X11ActiveWindows(std::unique_ptr<Connection> connection) : connection_(std::move(connection))
{
    connection_->notifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_->xcb), QSocketNotifier::Read);
    QObject::connect(connection_->notifier.get(), &QSocketNotifier::activated, this, &X11ActiveWindows::readEvents);
    last_ = current();
}

X11ActiveWindows::~X11ActiveWindows() = default;

ActiveWindow X11ActiveWindows::current() const
{
    ActiveWindow window;
    xcb_connection_t* xcb = connection_->xcb;
    xcb_get_property_reply_t* active = xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, connection_->root, connection_->activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (active && xcb_get_property_value_length(active) >= 4)
        window.id = *static_cast<xcb_window_t*>(xcb_get_property_value(active));
    free(active);
    if (window.id == 0)
        return window;
    xcb_get_property_reply_t* wmClass = xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, window.id, connection_->wmClass, XCB_ATOM_STRING, 0, 256), nullptr);
    if (wmClass) {
        // Two texts, each ended by a zero byte.
        const QByteArray value(static_cast<const char*>(xcb_get_property_value(wmClass)),
                               xcb_get_property_value_length(wmClass));
        const QList<QByteArray> parts = value.split('\0');
        window.instanceName = QString::fromLocal8Bit(parts.value(0));
        window.className = QString::fromLocal8Bit(parts.value(1));
    }
    free(wmClass);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, window.id), nullptr);
    if (geometry) {
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            xcb, xcb_translate_coordinates(xcb, window.id, connection_->root, 0, 0), nullptr);
        window.geometry = QRect(origin ? origin->dst_x : geometry->x, origin ? origin->dst_y : geometry->y,
                                geometry->width, geometry->height);
        free(origin);
    }
    free(geometry);
    return window;
}

void X11ActiveWindows::readEvents()
{
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->xcb)) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->window == connection_->root && notify->atom == connection_->activeWindow)
                changed = true;
        }
        free(event);
    }
    if (!changed)
        return;
    const ActiveWindow window = current();
    if (window == last_)
        return;
    last_ = window;
    Q_EMIT activeWindowChanged(window);
}

// The shield host as the cover ---------------------------------------------------------------------------------

ShieldHostCover::ShieldHostCover(QString program) : program_(std::move(program)) {}

ShieldHostCover::~ShieldHostCover()
{
    uncover();
}

QString ShieldHostCover::findProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {here + QStringLiteral("/vexlo-shield"), here + QStringLiteral("/../../shield/vexlo-shield")}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("vexlo-shield"));
}

void ShieldHostCover::cover(const LockableApplication& application, const QRect& geometry)
{
    uncover();
    if (program_.isEmpty()) {
        Log::line(u"AppLock", u"no shield host to cover a locked application with");
        return;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The arguments go to the program as they are: no shell reads the application's name.
    process_->start(program_, {QStringLiteral("--application"), application.name, QStringLiteral("--cover"),
                               QStringLiteral("%1x%2+%3+%4")
                                   .arg(geometry.width())
                                   .arg(geometry.height())
                                   .arg(geometry.x())
                                   .arg(geometry.y())});
}

void ShieldHostCover::uncover()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(1000))
            process_->kill();
        process_->waitForFinished(1000);
    }
    process_.reset();
}

// The enforcer -----------------------------------------------------------------------------------------------

ShieldEnforcer::ShieldEnforcer(const ManagedSettingsStore& store,
                               std::function<QList<LockableApplication>()> applications, ShieldCover& cover,
                               QObject* parent)
    : QObject(parent), store_(store), applicationsSource_(std::move(applications)), cover_(cover)
{
    applications_ = applicationsSource_ ? applicationsSource_() : QList<LockableApplication>();
}

void ShieldEnforcer::activeWindowChanged(const ActiveWindow& window)
{
    // The shield itself taking the focus leaves the window under it covered.
    if (window.instanceName == QLatin1String("vexlo-shield"))
        return;
    active_ = window;
    apply();
}

void ShieldEnforcer::refresh()
{
    if (applicationsSource_)
        applications_ = applicationsSource_();
    apply();
}

std::optional<LockableApplication> ShieldEnforcer::shieldedOwner(const ActiveWindow& window) const
{
    if (window.id == 0)
        return std::nullopt;
    const QSet<QString> applications = store_.shieldedApplications().value_or(QSet<QString>());
    const QSet<QString> categories = store_.shieldedCategories().value_or(QSet<QString>());
    if (applications.isEmpty() && categories.isEmpty())
        return std::nullopt;
    for (const LockableApplication& application : applications_) {
        if (!application.ownsWindow(window.instanceName, window.className))
            continue;
        if (applications.contains(application.id))
            return application;
        for (const QString& category : application.categories) {
            if (categories.contains(category))
                return application;
        }
    }
    return std::nullopt;
}

void ShieldEnforcer::apply()
{
    const std::optional<LockableApplication> owner = shieldedOwner(active_);
    if (!owner) {
        if (covered_) {
            covered_.reset();
            coveredWindow_ = 0;
            cover_.uncover();
        }
        return;
    }
    if (covered_ && coveredWindow_ == active_.id)
        return;
    covered_ = owner;
    coveredWindow_ = active_.id;
    cover_.cover(*owner, active_.geometry);
}

} // namespace vexlo::screentime
