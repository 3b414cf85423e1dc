#pragma once
// A desktop session of the test's own: Xvfb on a free display with the openbox window manager, so that tests of
// windows under a real window manager never meet another test's windows or fight it for the display. And what the
// test does there as a person (xdotool's pointer and keys) and as a pager (EWMH requests), and sees (the windows,
// their frames and stacking, the picture on the screen).
#include "platform/screentime/X11Windows.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

namespace vexlo::test {

class X11Session
{
public:
    /// Starts Xvfb on a display number it picks itself, then openbox, and waits until openbox manages the screen.
    /// `ok()` says whether both came up (`error()` says why not).
    explicit X11Session(QSize screen = {1280, 1024});
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    /// ":N".
    QString display() const { return display_; }
    QSize screenSize() const { return screen_; }
    /// `base` with DISPLAY set to this session's and the Qt platform to X11.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    /// Ends the X server (and so every client of it).
    void stop();

    // What the test sees, over a connection of its own.
    screentime::X11Connection& x() { return *x_; }
    QList<quint32> clients();
    QByteArray instanceName(quint32 window);
    quint32 activeWindow();
    quint32 inputFocus();
    /// The window manager's frame around `window` on the screen (the window itself when it has none).
    QRect frameGeometry(quint32 window);
    bool isViewable(quint32 window) { return x().isViewable(window); }
    /// WM_STATE says Iconic.
    bool isMinimized(quint32 window);
    /// The top-level windows (frames) from the bottom of the stack to the top.
    QList<quint32> stacking();
    /// The screen's picture now.
    QImage grab();

    // What a pager asks of the window manager.
    void activate(quint32 window);
    void setMaximized(quint32 window, bool maximized);
    void minimize(quint32 window);
    /// Moves and resizes the window itself (the frame goes around it).
    void moveResize(quint32 window, const QRect& geometry);
    /// Gives `window` the keyboard directly, as a program that takes it without asking does.
    void setInputFocus(quint32 window);
    /// Puts `window` on virtual desktop `desktop` (from 0), and shows that desktop.
    void sendToDesktop(quint32 window, quint32 desktop);
    void showDesktop(quint32 desktop);
    quint32 currentDesktop();

    // What a person does, through xdotool: false when it did not run.
    bool click(QPoint at);
    bool key(const QString& keys);
    /// Presses the first button at `from`, moves to `to` in steps and lets go, with `modifier` ("alt") held if set.
    bool drag(QPoint from, QPoint to, const QString& modifier = {});

    /// Polls `condition` (the event loop runs meanwhile) until it holds or `timeoutMs` went by.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs);

private:
    bool xdotool(const QStringList& arguments);

    QSize screen_;
    QString display_;
    QString error_;
    QProcess xvfb_;
    QProcess openbox_;
    std::unique_ptr<screentime::X11Connection> x_;
};

} // namespace vexlo::test
