#pragma once
// The windows of an X11 session as the screen-time service and its shields meet them, over a connection of our own
// (libxcb; the window manager's lists and requests have no Qt interface): the managed windows with their class and
// program, one window's frame, state and focus, and the requests a pager makes of the window manager (close,
// minimise, activate).
#include "platform/screentime/CoveredWindow.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo::screentime {

/// A top-level window of an application, as the window manager manages it.
struct ClientWindow
{
    quint32 id = 0;
    /// WM_CLASS: the instance name and the class name.
    QString instanceName;
    QString className;
    /// _NET_WM_PID: the process that shows it, 0 when it does not say.
    qint64 pid = 0;
    bool operator==(const ClientWindow&) const = default;
};

/// A connection to an X display, with the atoms and reads both followers use. Events are handed to one handler on
/// the thread that opened it.
class X11Connection : public QObject
{
    Q_OBJECT
public:
    using EventHandler = std::function<void(const void* event)>;

    /// Connects to `display` (the session's when empty); none when there is no X display to connect to.
    static std::unique_ptr<X11Connection> open(const QByteArray& display = {});
    ~X11Connection() override;

    quint32 root() const;
    quint32 atom(const char* name);
    /// Whether a window manager runs that names itself (_NET_SUPPORTING_WM_CHECK) and supports `atomName`
    /// (_NET_SUPPORTED).
    bool windowManagerSupports(const char* atomName);
    bool hasWindowManager();

    /// The events of `window` that the handler hears (an X event mask); a window that is gone is ignored.
    void selectEvents(quint32 window, quint32 mask);
    /// Reads a 32-bit list property (windows, atoms, cardinals); empty when unset or the window is gone.
    QList<quint32> listProperty(quint32 window, quint32 property);
    /// Reads an 8-bit property as bytes; empty when unset.
    QByteArray textProperty(quint32 window, quint32 property);
    /// The children of `window`, bottom first.
    QList<quint32> children(quint32 window);
    void unmap(quint32 window);
    /// The window manager's frame around `window` (its top-level ancestor), or the window itself when none.
    quint32 frameOf(quint32 window);
    /// Position and size of a top-level window (a frame) on the root, borders included; empty when it is gone.
    QRect rootGeometry(quint32 window);
    /// Whether the window exists and is viewable (mapped, and every ancestor too).
    bool isViewable(quint32 window);
    bool exists(quint32 window);
    /// Sends the window manager a client message about `window`, as a pager does (to the root, EWMH/ICCCM).
    void sendToWindowManager(quint32 window, quint32 type, const QList<quint32>& data);
    /// Sends `window` a client message of its own (WM_PROTOCOLS).
    void sendToWindow(quint32 window, quint32 type, const QList<quint32>& data);
    void setInputFocus(quint32 window);
    /// The window that has the keyboard now (0 for none).
    quint32 inputFocus();
    void flush();

    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    /// Reads what has arrived; called when the socket is readable and after replies that may have queued events.
    void readEvents();

Q_SIGNALS:
    /// The display went away (the session ended): nothing more will arrive.
    void disconnected();

private:
    struct Private;
    explicit X11Connection(std::unique_ptr<Private> d);
    void readQueuedEvents();
    std::unique_ptr<Private> d;
    EventHandler handler_;
};

/// The windows the window manager manages (_NET_CLIENT_LIST; without a window manager, the root's mapped children),
/// followed as they come, go and change class.
class X11ClientWindows : public QObject
{
    Q_OBJECT
public:
    /// None when there is no X display.
    static std::unique_ptr<X11ClientWindows> open(const QByteArray& display = {});
    ~X11ClientWindows() override;

    QList<ClientWindow> windows() const { return windows_; }

Q_SIGNALS:
    void windowsChanged();
    void disconnected();

private:
    explicit X11ClientWindows(std::unique_ptr<X11Connection> connection);
    void handle(const void* event);
    void rescan();
    ClientWindow describe(quint32 window);

    std::unique_ptr<X11Connection> connection_;
    QList<ClientWindow> windows_;
    /// What is known of each window seen, read once (and again when its class changes).
    QHash<quint32, ClientWindow> described_;
    bool rescanQueued_ = false;
    bool windowManager_ = false;
};

/// The covered window on an X display: followed through its frame (ConfigureNotify, map state, WM_STATE and
/// _NET_WM_STATE) and its focus (FocusIn, _NET_ACTIVE_WINDOW).
class X11CoveredWindow final : public CoveredWindow
{
    Q_OBJECT
public:
    /// None when there is no X display or `window` does not exist.
    static std::unique_ptr<X11CoveredWindow> open(quint32 window, const QByteArray& display = {});
    ~X11CoveredWindow() override;

    quint32 window() const override { return window_; }
    QRect geometry() const override { return geometry_; }
    bool isShown() const override { return shown_; }
    bool hasFocus() const override;
    /// The window manager's _NET_CLOSE_WINDOW, else the window's own WM_DELETE_WINDOW.
    void requestClose() override;
    /// ICCCM's WM_CHANGE_STATE to IconicState; without a window manager the window is unmapped.
    void minimize() override;
    void focus(quint32 other) override;
    bool isViewable(quint32 other) const override { return connection_->isViewable(other); }

private:
    X11CoveredWindow(std::unique_ptr<X11Connection> connection, quint32 window);
    void handle(const void* event);
    void update();
    void followFrame();

    std::unique_ptr<X11Connection> connection_;
    quint32 window_ = 0;
    quint32 frame_ = 0;
    QRect geometry_;
    bool shown_ = false;
    bool gone_ = false;
};

} // namespace vexlo::screentime
