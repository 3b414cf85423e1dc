/*
 * Talks to an X server over libxcb so that a service can list application windows and follow one
 * of them. The connection class wraps blocking requests and hands arriving events to a single
 * handler; the two follower classes each own such a connection and install that handler. An event
 * mostly serves as a hint: the followers read the current state again from the server, compare it
 * with what they hold and signal only a difference. Replies waited for can pull events into xcb's
 * own queue, so the reading methods also queue a later pass over that queue. Requests without a
 * reply sit in a buffer until a flush or a wait for a reply sends them.
 */
#include "platform/screentime/X11Windows.h"

#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vexlo::screentime {

namespace {

/// ICCCM's WM_STATE values.
constexpr quint32 iconicState = 3;
/// EWMH's source indication of a request made for the user by a pager or taskbar: window managers honour it
/// without their focus-stealing rules.
constexpr quint32 fromPager = 2;

// Owns one malloc'ed xcb reply for the length of a scope. A null reply, which xcb gives on
// failure, is allowed: test it before using the arrow. Copying one would free the same reply
// twice, so keep it a local.
template <typename Reply> struct Freed
{
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};
// Lets `Freed reply{...}` take the reply type from the pointer it is given.
template <typename Reply> Freed(Reply*) -> Freed<Reply>;

} // namespace

// The connection ----------------------------------------------------------------------------------------------

struct X11Connection::Private
{
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = 0;
    // Atoms keep their value as long as the server runs, so each name costs one round trip at most
    // once it has been answered.
    QHash<QByteArray, xcb_atom_t> atoms;
    std::unique_ptr<QSocketNotifier> notifier;
    bool disconnected = false;
    // True while the event loop in readEvents runs; that loop drains xcb's queue itself, so no
    // further pass has to be queued.
    bool reading = false;
    // True from the queueing of a pass until it starts, so that ten reads in a row post one call
    // and not ten.
    bool readQueued = false;

    ~Private()
    {
        // The notifier watches the descriptor that xcb_disconnect closes, so it has to go first.
        notifier.reset();
        if (xcb)
            xcb_disconnect(xcb);
    }
};

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& display)
{
    auto d = std::make_unique<Private>();
    int screenNumber = 0;
    // xcb reports a failed connection through an error object that still needs xcb_disconnect; the
    // early returns below leave that to Private's destructor.
    d->xcb = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (!d->xcb || xcb_connection_has_error(d->xcb))
        return nullptr;
    // The screen number comes from the display name: for ":0.1" it is 1, so the iterator advances
    // once and the second screen's root is used.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(d->xcb));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    d->root = screens.data->root;
    return std::unique_ptr<X11Connection>(new X11Connection(std::move(d)));
}

X11Connection::X11Connection(std::unique_ptr<Private> data) : d(std::move(data))
{
    // Needs a connection already checked for errors, as open() does; the descriptor belongs to xcb
    // and is only watched here.
    d->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(d->xcb), QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, &X11Connection::readEvents);
}

X11Connection::~X11Connection() = default;

void X11Connection::readQueuedEvents()
{
    // A reply waited for outside the event handler may have brought events along, which now wait in xcb's queue
    // where the socket's notifier never tells of them: they are read at the next turn of the event loop.
    if (d->reading || d->readQueued)
        return;
    d->readQueued = true;
    QMetaObject::invokeMethod(this, &X11Connection::readEvents, Qt::QueuedConnection);
}

quint32 X11Connection::root() const
{
    return d->root;
}

quint32 X11Connection::atom(const char* name)
{
    const QByteArray key(name);
    if (const auto it = d->atoms.constFind(key); it != d->atoms.cend())
        return *it;
    // Queued before the request, yet it runs after the reply is in: the call waits for the event
    // loop, which does not turn while this method blocks.
    readQueuedEvents();
    // The 0 asks the server to create the atom if it does not exist, so none comes back only when
    // the request fails.
    const Freed reply{xcb_intern_atom_reply(
        d->xcb, xcb_intern_atom(d->xcb, 0, static_cast<uint16_t>(key.size()), key.constData()), nullptr)};
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // A failure is not remembered, so the next call asks again.
    if (value != XCB_ATOM_NONE)
        d->atoms.insert(key, value);
    return value;
}

bool X11Connection::hasWindowManager()
{
    // EWMH: the root names a child window of the window manager's, which names itself back.
    const QList<quint32> check = listProperty(d->root, atom("_NET_SUPPORTING_WM_CHECK"));
    if (check.isEmpty() || check.first() == 0)
        return false;
    // The second read rules out a property left on the root by a window manager that has ended. If
    // the root names window 500, window 500 must name 500 too; once it is destroyed the read gives
    // an empty list and the answer is false.
    const QList<quint32> self = listProperty(check.first(), atom("_NET_SUPPORTING_WM_CHECK"));
    return !self.isEmpty() && self.first() == check.first();
}

bool X11Connection::windowManagerSupports(const char* atomName)
{
    // The check comes first because the list of supported atoms can likewise outlive the window
    // manager that wrote it.
    return hasWindowManager() && listProperty(d->root, atom("_NET_SUPPORTED")).contains(atom(atomName));
}

void X11Connection::selectEvents(quint32 window, quint32 mask)
{
    // The mask replaces the one this connection had set on the window before, so a caller must
    // name all the events it wants at once. Other clients' selections are untouched.
    xcb_change_window_attributes(d->xcb, window, XCB_CW_EVENT_MASK, &mask);
}

QList<quint32> X11Connection::listProperty(quint32 window, quint32 property)
{
    readQueuedEvents();
    QList<quint32> values;
    // The length is counted in units of four bytes: at most 4096 values are read, and a longer
    // list is cut there.
    const Freed reply{xcb_get_property_reply(
        d->xcb, xcb_get_property(d->xcb, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr)};
    // An unset property has format 0 and so ends here as well, as does one stored as bytes.
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.reply));
    // The length is in bytes: 12 bytes make 3 values.
    const int count = xcb_get_property_value_length(reply.reply) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QByteArray X11Connection::textProperty(quint32 window, quint32 property)
{
    readQueuedEvents();
    // Up to 1024 units of four bytes, that is 4096 bytes.
    const Freed reply{xcb_get_property_reply(
        d->xcb, xcb_get_property(d->xcb, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr)};
    if (!reply || reply->format != 8)
        return {};
    // The length is passed along because the text may hold zero bytes, as WM_CLASS does. The bytes
    // are copied before the reply is freed.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.reply)),
                      xcb_get_property_value_length(reply.reply));
}

quint32 X11Connection::frameOf(quint32 window)
{
    readQueuedEvents();
    xcb_window_t current = window;
    // Climbs one parent per round trip. For a client 30 in a frame 20 on the root, the first turn
    // moves to 20 and the second finds the root above it and returns 20. The bound of 16 ends the
    // climb however the tree changes meanwhile; a window that is gone gives back the last id
    // reached.
    for (int depth = 0; depth < 16; ++depth) {
        const Freed tree{xcb_query_tree_reply(d->xcb, xcb_query_tree(d->xcb, current), nullptr)};
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root)
            return current;
        current = tree->parent;
    }
    return current;
}

QRect X11Connection::rootGeometry(quint32 window)
{
    readQueuedEvents();
    const Freed geometry{xcb_get_geometry_reply(d->xcb, xcb_get_geometry(d->xcb, window), nullptr)};
    if (!geometry)
        return {};
    const Freed origin{
        xcb_translate_coordinates_reply(d->xcb, xcb_translate_coordinates(d->xcb, window, d->root, 0, 0), nullptr)};
    // The translated origin is the corner inside the border, while the result includes the border.
    // With a border of 2, a width of 800 and an origin at x 102, the rectangle starts at 100 and
    // is 804 wide.
    const int border = geometry->border_width;
    // If the window went between the two requests, its position relative to its parent stands in;
    // for a child of the root that is already the outer corner.
    const int x = origin ? origin->dst_x - border : geometry->x;
    const int y = origin ? origin->dst_y - border : geometry->y;
    return QRect(x, y, geometry->width + 2 * border, geometry->height + 2 * border);
}

QList<quint32> X11Connection::children(quint32 window)
{
    readQueuedEvents();
    QList<quint32> found;
    const Freed tree{xcb_query_tree_reply(d->xcb, xcb_query_tree(d->xcb, window), nullptr)};
    if (!tree)
        return found;
    // The array lies inside the reply, so the ids are copied out before it is freed.
    const xcb_window_t* children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i)
        found.append(children[i]);
    return found;
}

void X11Connection::unmap(quint32 window)
{
    xcb_unmap_window(d->xcb, window);
}

bool X11Connection::isViewable(quint32 window)
{
    readQueuedEvents();
    const Freed attributes{xcb_get_window_attributes_reply(d->xcb, xcb_get_window_attributes(d->xcb, window), nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Connection::exists(quint32 window)
{
    readQueuedEvents();
    const Freed geometry{xcb_get_geometry_reply(d->xcb, xcb_get_geometry(d->xcb, window), nullptr)};
    return static_cast<bool>(geometry);
}

namespace {

xcb_client_message_event_t clientMessage(quint32 window, quint32 type, const QList<quint32>& data)
{
    xcb_client_message_event_t message;
    // The whole event goes over the wire, so values the caller does not give must be zero and not
    // leftover stack bytes.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // A client message of format 32 holds exactly five values; further ones are dropped.
    for (qsizetype i = 0; i < data.size() && i < 5; ++i)
        message.data.data32[i] = data.at(i);
    return message;
}

} // namespace

void X11Connection::sendToWindowManager(quint32 window, quint32 type, const QList<quint32>& data)
{
    const xcb_client_message_event_t message = clientMessage(window, type, data);
    // The event goes to the root, where a window manager selects these two masks, while the window
    // meant is named inside the message.
    xcb_send_event(d->xcb, 0, d->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

void X11Connection::sendToWindow(quint32 window, quint32 type, const QList<quint32>& data)
{
    const xcb_client_message_event_t message = clientMessage(window, type, data);
    // With an empty mask the server delivers the event to the client that created the window,
    // whatever events that client selected.
    xcb_send_event(d->xcb, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
}

void X11Connection::setInputFocus(quint32 window)
{
    // A window that is not viewable answers with an error event, which is dropped.
    xcb_set_input_focus(d->xcb, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
}

quint32 X11Connection::inputFocus()
{
    readQueuedEvents();
    const Freed focus{xcb_get_input_focus_reply(d->xcb, xcb_get_input_focus(d->xcb), nullptr)};
    // Besides a window this can be 1, X's value for focus that follows the pointer; it is passed
    // on as it is.
    return focus ? focus->focus : 0;
}

void X11Connection::flush()
{
    xcb_flush(d->xcb);
    // xcb may read from the socket while it writes, so events can have been queued here too.
    readQueuedEvents();
}

void X11Connection::readEvents()
{
    // Cleared before anything else, so that a read after this pass can queue a new one. A pass
    // that finds nothing to read does no harm.
    d->readQueued = false;
    if (d->disconnected)
        return;
    d->reading = true;
    // Until none is left, in the socket or in xcb's queue (where the handler's own replies leave some).
    while (xcb_generic_event_t* event = xcb_poll_for_event(d->xcb)) {
        // Errors (response type 0) come of windows that went between two requests: nothing to do.
        if (event->response_type != 0 && handler_)
            handler_(event);
        // The event is freed as soon as the handler returns, so a handler must copy what it wants
        // to keep.
        std::free(event);
    }
    d->reading = false;
    if (xcb_connection_has_error(d->xcb)) {
        // The flag makes the signal come once, even if a queued pass still follows. The notifier
        // is switched off because a closed socket stays readable and would fire without end.
        d->disconnected = true;
        d->notifier->setEnabled(false);
        Q_EMIT disconnected();
    }
}

// The managed windows -------------------------------------------------------------------------------------------

std::unique_ptr<X11ClientWindows> X11ClientWindows::open(const QByteArray& display)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open(display);
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11ClientWindows>(new X11ClientWindows(std::move(connection)));
}

X11ClientWindows::X11ClientWindows(std::unique_ptr<X11Connection> connection) : connection_(std::move(connection))
{
    // The handler and the event selection are in place before the first scan, so a change made
    // during the scan still arrives as an event. The signal of this first scan has no listener
    // yet: whoever opens the object reads windows() once itself.
    connection_->setEventHandler([this](const void* event) { handle(event); });
    connect(connection_.get(), &X11Connection::disconnected, this, &X11ClientWindows::disconnected);
    // The root's properties (the client list, the window manager coming) and its children coming and going (for a
    // session without a window manager).
    connection_->selectEvents(connection_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    rescan();
    connection_->flush();
}

X11ClientWindows::~X11ClientWindows() = default;

void X11ClientWindows::handle(const void* data)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(data);
    bool again = false;
    // The top bit marks an event sent by another client. It is masked off so that such an event
    // counts like the server's own: 156 becomes 28, a property change.
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(data);
        if (notify->window == connection_->root()) {
            again = notify->atom == connection_->atom("_NET_CLIENT_LIST") ||
                    notify->atom == connection_->atom("_NET_SUPPORTING_WM_CHECK");
        } else if (notify->atom == XCB_ATOM_WM_CLASS || notify->atom == connection_->atom("_NET_WM_PID")) {
            // Dropping the stored description is what makes the rescan read the class and process
            // again; known windows are otherwise not asked.
            described_.remove(notify->window);
            again = true;
        }
        break;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_REPARENT_NOTIFY:
        // Only a session without a window manager goes by these; a rescan there reads the root's children.
        again = !windowManager_;
        // The server may give a destroyed window's id to a new one, which must not inherit the old
        // description.
        if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY)
            described_.remove(static_cast<const xcb_destroy_notify_event_t*>(data)->window);
        break;
    default:
        break;
    }
    // One rescan answers a whole burst of events, since it reads the state as it is by then.
    if (again && !rescanQueued_) {
        rescanQueued_ = true;
        QMetaObject::invokeMethod(this, &X11ClientWindows::rescan, Qt::QueuedConnection);
    }
}

void X11ClientWindows::rescan()
{
    // Cleared at the start, so that events handled after this scan can ask for another.
    rescanQueued_ = false;
    // Asked anew at each scan, so the service changes over when a window manager comes or goes.
    windowManager_ = connection_->hasWindowManager();
    QList<quint32> ids;
    if (windowManager_) {
        ids = connection_->listProperty(connection_->root(), connection_->atom("_NET_CLIENT_LIST"));
    } else {
        // No window manager: the mapped top-level windows of a class are the applications' own.
        for (const quint32 child : connection_->children(connection_->root())) {
            if (connection_->isViewable(child) && !connection_->textProperty(child, XCB_ATOM_WM_CLASS).isEmpty())
                ids.append(child);
        }
    }
    QList<ClientWindow> windows;
    QSet<quint32> seen;
    for (const quint32 id : ids) {
        // Zero and repeated ids are skipped, so each window appears once, at its first place in
        // the list.
        if (id == 0 || seen.contains(id))
            continue;
        seen.insert(id);
        auto it = described_.find(id);
        if (it == described_.end()) {
            // Its class may change later; and its being destroyed must reach us to forget it.
            connection_->selectEvents(id, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
            // Described after its events are selected: a class set in between is either read here
            // or announced by an event.
            it = described_.insert(id, describe(id));
        }
        windows.append(*it);
    }
    // Forgets windows that left the list; one that returns is described afresh. erase() gives the
    // next position, so the iterator advances only in the other branch.
    for (auto it = described_.begin(); it != described_.end();) {
        if (!seen.contains(it.key()))
            it = described_.erase(it);
        else
            ++it;
    }
    connection_->flush();
    // Compares ids, names, processes and order, so a mere change of order in the list counts as a
    // change too.
    if (windows == windows_)
        return;
    windows_ = std::move(windows);
    Q_EMIT windowsChanged();
}

ClientWindow X11ClientWindows::describe(quint32 window)
{
    ClientWindow client;
    client.id = window;
    // Two texts, each ended by a zero byte.
    const QList<QByteArray> parts = connection_->textProperty(window, XCB_ATOM_WM_CLASS).split('\0');
    client.instanceName = QString::fromLocal8Bit(parts.value(0));
    client.className = QString::fromLocal8Bit(parts.value(1));
    const QList<quint32> pid = connection_->listProperty(window, connection_->atom("_NET_WM_PID"));
    client.pid = pid.isEmpty() ? 0 : pid.first();
    return client;
}

// The covered window ----------------------------------------------------------------------------------------------

std::unique_ptr<X11CoveredWindow> X11CoveredWindow::open(quint32 window, const QByteArray& display)
{
    std::unique_ptr<X11Connection> connection = X11Connection::open(display);
    // The connection is tested first because the last test needs it.
    if (!connection || window == 0 || !connection->exists(window))
        return nullptr;
    return std::unique_ptr<X11CoveredWindow>(new X11CoveredWindow(std::move(connection), window));
}

X11CoveredWindow::X11CoveredWindow(std::unique_ptr<X11Connection> connection, quint32 window)
    : connection_(std::move(connection)), window_(window)
{
    connection_->setEventHandler([this](const void* event) { handle(event); });
    // Losing the display and the window's destruction both end in gone(); the exchange lets only
    // the first of them emit it.
    connect(connection_.get(), &X11Connection::disconnected, this, [this] {
        if (!std::exchange(gone_, true))
            Q_EMIT gone();
    });
    connection_->selectEvents(connection_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    connection_->selectEvents(window_, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                           XCB_EVENT_MASK_FOCUS_CHANGE);
    followFrame();
    connection_->flush();
}

X11CoveredWindow::~X11CoveredWindow() = default;

void X11CoveredWindow::followFrame()
{
    const quint32 frame = connection_->frameOf(window_);
    // An unframed window is its own frame and must be skipped: selecting again on it would replace
    // the mask set in the constructor and lose its property and focus events.
    if (frame != frame_ && frame != window_)
        connection_->selectEvents(frame, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    frame_ = frame;
    update();
}

void X11CoveredWindow::update()
{
    if (gone_)
        return;
    // The place is taken from the frame, title bar and borders included, but visibility from the
    // window itself, which is viewable only if its frame is mapped as well.
    const QRect geometry = connection_->rootGeometry(frame_);
    const bool shown = connection_->isViewable(window_);
    // An empty rectangle means the frame could not be read; the last known place is kept then.
    const bool moved = !geometry.isEmpty() && geometry != geometry_;
    if (moved)
        geometry_ = geometry;
    const bool shownChangedNow = shown != shown_;
    // Both values are stored before either signal goes out, so a listener to one never reads a
    // stale value of the other.
    shown_ = shown;
    if (moved)
        Q_EMIT geometryChanged();
    if (shownChangedNow)
        Q_EMIT shownChanged();
}

void X11CoveredWindow::handle(const void* data)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(data);
    switch (event->response_type & ~0x80) {
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
        // The event's own coordinates are not used: inside a frame they would be relative to that
        // frame, and update() asks for the place on the root.
        update();
        break;
    case XCB_REPARENT_NOTIFY:
        // The window manager framed it (or let it go, when it is withdrawn): follow the new frame.
        if (static_cast<const xcb_reparent_notify_event_t*>(data)->window == window_)
            followFrame();
        break;
    case XCB_DESTROY_NOTIFY:
        // The frame's structure events arrive here as well, so the id decides whether the covered
        // window itself was destroyed.
        if (static_cast<const xcb_destroy_notify_event_t*>(data)->window == window_ && !std::exchange(gone_, true))
            Q_EMIT gone();
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(data);
        if (notify->window == connection_->root()) {
            // The root's property changes for whichever window becomes active, so hasFocus()
            // checks that it is this one.
            if (notify->atom == connection_->atom("_NET_ACTIVE_WINDOW") && hasFocus())
                Q_EMIT focused();
        } else if (notify->window == window_) {
            // State properties such as WM_STATE change here; update() signals only if the place or
            // visibility really differs, so other properties, a title for instance, pass silently.
            update();
        }
        break;
    }
    case XCB_FOCUS_IN: {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(data);
        // The keyboard itself, not the pointer's path through the window or a grab's coming and going.
        if (focus->event == window_ && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
            focus->mode != XCB_NOTIFY_MODE_GRAB && focus->mode != XCB_NOTIFY_MODE_UNGRAB)
            Q_EMIT focused();
        break;
    }
    default:
        break;
    }
}

bool X11CoveredWindow::hasFocus() const
{
    auto& connection = *connection_;
    if (connection.inputFocus() == window_)
        return true;
    // The keyboard focus may rest on a child window of the application, which the first test
    // misses; the window manager still names the top-level window as active.
    const QList<quint32> active = connection.listProperty(connection.root(), connection.atom("_NET_ACTIVE_WINDOW"));
    return !active.isEmpty() && active.first() == window_;
}

void X11CoveredWindow::requestClose()
{
    // The window manager is asked first, then the window itself if it lists WM_DELETE_WINDOW. If
    // neither route exists nothing is sent and the window stays open.
    if (connection_->windowManagerSupports("_NET_CLOSE_WINDOW")) {
        // Here the time comes first and the source second; the activation message in focus() has
        // them the other way round.
        connection_->sendToWindowManager(window_, connection_->atom("_NET_CLOSE_WINDOW"),
                                         {XCB_CURRENT_TIME, fromPager});
    } else if (connection_->listProperty(window_, connection_->atom("WM_PROTOCOLS"))
                   .contains(connection_->atom("WM_DELETE_WINDOW"))) {
        connection_->sendToWindow(window_, connection_->atom("WM_PROTOCOLS"),
                                  {connection_->atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
    }
    connection_->flush();
}

void X11CoveredWindow::minimize()
{
    // Without a window manager nobody would act on the message, so the window is unmapped
    // directly.
    if (connection_->hasWindowManager())
        connection_->sendToWindowManager(window_, connection_->atom("WM_CHANGE_STATE"), {iconicState});
    else
        connection_->unmap(window_);
    connection_->flush();
}

void X11CoveredWindow::focus(quint32 other)
{
    // Sets the focus on another window than the covered one. The direct request is enough without
    // a window manager; where one supports activation it is told too, so that its own idea of the
    // active window follows.
    connection_->setInputFocus(other);
    if (connection_->windowManagerSupports("_NET_ACTIVE_WINDOW"))
        connection_->sendToWindowManager(other, connection_->atom("_NET_ACTIVE_WINDOW"),
                                         {fromPager, XCB_CURRENT_TIME, 0});
    connection_->flush();
}

} // namespace vexlo::screentime
