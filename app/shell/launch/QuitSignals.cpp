/*
 * Carries SIGINT and SIGTERM out of the signal handler, where only async-signal-safe calls such as
 * write are allowed, into the Qt event loop through a pipe. The constructor sets up the pipe and
 * its notifier before the handlers, so the first signal already has a reader. The destructor
 * undoes this in reverse.
 */
#include "app/shell/launch/QuitSignals.h"

#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vexlo {

namespace {

constexpr int handled[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t writeEnd = -1;

void onSignal(int number)
{
    const int saved = errno; // a handler must leave errno as it found it
    const char byte = char(number);
    if (writeEnd >= 0)
        (void)::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // Non-blocking, so a full pipe cannot stall the handler. On failure both ends stay -1 and the
    // signals keep their previous action.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log::line(u"Shell", QStringLiteral("cannot watch for SIGINT and SIGTERM: %1").arg(qt_error_string(errno)));
        return;
    }
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::take);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : handled)
        ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (pipe_[0] < 0)
        return;
    // The handlers go first, so that no later signal writes to a closed or reused descriptor.
    for (const int number : handled)
        std::signal(number, SIG_DFL);
    writeEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::take()
{
    // If SIGINT and then SIGTERM are waiting, one read takes both bytes: the log names SIGINT and
    // one quit serves both.
    char bytes[16];
    const ssize_t count = ::read(pipe_[0], bytes, sizeof bytes);
    if (count <= 0)
        return;
    const int number = static_cast<unsigned char>(bytes[0]);
    Log::line(u"Shell", QStringLiteral("%1: quitting; the stores close first")
                            .arg(number == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
    quitOnceTheLoopRuns();
}

// Tries again every 10 ms until a loop runs; the timer's call lapses with this object.
void QuitSignals::quitOnceTheLoopRuns()
{
    // During the start-up, events are processed before the main loop runs; a quit then would be lost.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
    else
        QTimer::singleShot(10, this, &QuitSignals::quitOnceTheLoopRuns);
}

} // namespace vexlo
