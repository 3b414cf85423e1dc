/*
 * Starts an Xvfb server with openbox on it, and lets a test inspect and drive the windows there.
 * The constructor brings up the server, the connection and the window manager in that order, and
 * leaves a text in error_ at the first step that fails. Queries read the X server's state, much of
 * it properties the window manager keeps. Window commands send a message and flush without
 * checking the effect, which waitFor can poll for. Clicks, keys and drags go through xdotool
 * processes.
 */
#include "tests/support/X11Session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace vexlo::test {

namespace {

/// EWMH's _NET_WM_STATE actions.
constexpr quint32 stateAdd = 1;
constexpr quint32 stateRemove = 0;
// EWMH's source indication, not a state action: 2 marks a request as the user's own through a
// pager, where 1 would mean an ordinary application.
constexpr quint32 fromPager = 2;
/// ICCCM's WM_STATE value of a minimised window.
constexpr quint32 iconicState = 3;

} // namespace

X11Session::X11Session(QSize screen) : screen_(screen)
{
    // Xvfb picks a free display number itself and writes it to a descriptor of ours (-displayfd): two test
    // programs starting at once never pick the same one.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        error_ = QStringLiteral("no pipe for Xvfb's display number");
        return;
    }
    ::fcntl(pipe[0], F_SETFD, FD_CLOEXEC);
    const int writeEnd = pipe[1];
    // Runs in the child between fork and exec. The copy at descriptor 3 has no close-on-exec flag,
    // so Xvfb inherits it under the number given to -displayfd.
    xvfb_.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, 3); });
    xvfb_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb_.start(QStringLiteral("Xvfb"),
                {QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"), QStringLiteral("0"),
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("+extension"),
                 QStringLiteral("GLX"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                 QStringLiteral("-noreset")});
    ::close(writeEnd);
    if (!xvfb_.waitForStarted(5000)) {
        ::close(pipe[0]);
        error_ = QStringLiteral("Xvfb did not start: ") + xvfb_.errorString();
        return;
    }
    QByteArray number;
    char c = 0;
    // Our write end is closed by now, so an Xvfb that exits early ends this loop with end of file
    // instead of leaving it blocked. "99" and a newline make the display ":99".
    while (::read(pipe[0], &c, 1) == 1 && c != '\n')
        number.append(c);
    ::close(pipe[0]);
    if (number.isEmpty()) {
        error_ = QStringLiteral("Xvfb named no display");
        return;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    x_ = screentime::X11Connection::open(display_.toLatin1());
    if (!x_) {
        error_ = QStringLiteral("no connection to ") + display_;
        return;
    }

    // environment() reads display_, so this has to come after the server has named its display.
    openbox_.setProcessEnvironment(environment());
    openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openbox_.setStandardOutputFile(QProcess::nullDevice());
    openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!openbox_.waitForStarted(5000)) {
        error_ = QStringLiteral("openbox did not start: ") + openbox_.errorString();
        return;
    }
    // A started process does not manage windows yet; messages sent before it does would find
    // nobody to act on them.
    if (!waitFor([this] { return x().hasWindowManager(); }, 10000))
        error_ = QStringLiteral("openbox did not come up on ") + display_;
}

X11Session::~X11Session()
{
    stop();
}

// Drops the connection first, then ends openbox before the server it is a client of. A second call
// does no harm: processes that no longer run are skipped.
void X11Session::stop()
{
    x_.reset();
    for (QProcess* process : {&openbox_, &xvfb_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
}

QProcessEnvironment X11Session::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), display_);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A toolkit that finds a Wayland display may prefer it and open its window outside this
    // session.
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    base.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    return base;
}

QList<quint32> X11Session::clients()
{
    return x().listProperty(x().root(), x().atom("_NET_CLIENT_LIST"));
}

QByteArray X11Session::instanceName(quint32 window)
{
    // WM_CLASS holds two NUL-terminated texts, instance then class: "editor\0Editor\0" gives
    // "editor". A missing property gives an empty name.
    return x().textProperty(window, XCB_ATOM_WM_CLASS).split('\0').value(0);
}

quint32 X11Session::activeWindow()
{
    const QList<quint32> active = x().listProperty(x().root(), x().atom("_NET_ACTIVE_WINDOW"));
    return active.isEmpty() ? 0 : active.first();
}

quint32 X11Session::inputFocus()
{
    return x().inputFocus();
}

QRect X11Session::frameGeometry(quint32 window)
{
    // Measures the frame around the client window, so the window manager's decorations count.
    return x().rootGeometry(x().frameOf(window));
}

bool X11Session::isMinimized(quint32 window)
{
    const QList<quint32> state = x().listProperty(window, x().atom("WM_STATE"));
    // A window without WM_STATE counts as not minimised.
    return !state.isEmpty() && state.first() == iconicState;
}

QList<quint32> X11Session::stacking()
{
    return x().children(x().root());
}

QImage X11Session::grab()
{
    // A connection for the picture alone: X11Connection reads properties, not pixels.
    xcb_connection_t* xcb = xcb_connect(display_.toLatin1().constData(), nullptr);
    QImage image;
    // xcb_connect returns an object even when it fails, so the error is asked for here and the
    // disconnect below runs in both cases.
    if (!xcb_connection_has_error(xcb)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(xcb)).data;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(xcb,
                                xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                              screen->width_in_pixels, screen->height_in_pixels, ~0U),
                                nullptr);
        // Depth 24 is what the server was started with; any other depth, or no reply, leaves the
        // image null.
        if (reply && reply->depth == 24) {
            const QImage view(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                              QImage::Format_RGB32);
            // The view only points into the reply's memory, so the pixels are copied before the
            // reply is freed.
            image = view.copy();
        }
        std::free(reply);
    }
    xcb_disconnect(xcb);
    return image;
}

void X11Session::activate(quint32 window)
{
    x().sendToWindowManager(window, x().atom("_NET_ACTIVE_WINDOW"), {fromPager, XCB_CURRENT_TIME, 0});
    x().flush();
}

void X11Session::setMaximized(quint32 window, bool maximized)
{
    // One message carries both properties, so height and width change together.
    x().sendToWindowManager(window, x().atom("_NET_WM_STATE"),
                            {maximized ? stateAdd : stateRemove, x().atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                             x().atom("_NET_WM_STATE_MAXIMIZED_HORZ"), fromPager});
    x().flush();
}

void X11Session::minimize(quint32 window)
{
    x().sendToWindowManager(window, x().atom("WM_CHANGE_STATE"), {iconicState});
    x().flush();
}

void X11Session::moveResize(quint32 window, const QRect& geometry)
{
    // Gravity from the window's hints, x, y, width and height given, from a pager.
    const quint32 flags = (1U << 8) | (1U << 9) | (1U << 10) | (1U << 11) | (fromPager << 12);
    // The flags come to 0x2f00: bits 8 to 11 say that all four values are given, and 2 in bits 12
    // and up is the pager. A negative x such as -10 travels as its 32-bit two's complement.
    x().sendToWindowManager(
        window, x().atom("_NET_MOVERESIZE_WINDOW"),
        {flags, quint32(geometry.x()), quint32(geometry.y()), quint32(geometry.width()), quint32(geometry.height())});
    x().flush();
}

void X11Session::setInputFocus(quint32 window)
{
    x().setInputFocus(window);
    x().flush();
}

void X11Session::sendToDesktop(quint32 window, quint32 desktop)
{
    x().sendToWindowManager(window, x().atom("_NET_WM_DESKTOP"), {desktop, fromPager});
    // Follows the window to its desktop; the flush in there also sends the message above.
    showDesktop(desktop);
}

void X11Session::showDesktop(quint32 desktop)
{
    x().sendToWindowManager(x().root(), x().atom("_NET_CURRENT_DESKTOP"), {desktop, XCB_CURRENT_TIME});
    x().flush();
}

quint32 X11Session::currentDesktop()
{
    return x().listProperty(x().root(), x().atom("_NET_CURRENT_DESKTOP")).value(0);
}

bool X11Session::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("xdotool"), arguments);
    // The exit code means something only after a normal exit. An xdotool that cannot start makes
    // waitForFinished return false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool X11Session::click(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

bool X11Session::key(const QString& keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

// Builds a single xdotool command, so that press, moves and release run in order in one process,
// with the modifier held around all of them.
bool X11Session::drag(QPoint from, QPoint to, const QString& modifier)
{
    QStringList arguments{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())};
    if (!modifier.isEmpty())
        arguments << QStringLiteral("keydown") << modifier;
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    // In steps, as a hand moves: the window manager takes a jump from press to release for no drag at all.
    constexpr int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps rounding from adding up: over 10 pixels step 1 is at 1
        // and step 8 exactly at 10, while rounded steps of 1 would stop at 8.
        const QPoint at = from + (to - from) * step / steps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
                  << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    if (!modifier.isEmpty())
        arguments << QStringLiteral("keyup") << modifier;
    return xdotool(arguments);
}

// Checks the condition before the clock, so one that already holds succeeds even with a timeout of
// 0. Events are processed between checks, so a condition may depend on signals or on windows of
// this process.
bool X11Session::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    return true;
}

} // namespace vexlo::test
