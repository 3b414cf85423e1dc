// vexlo-screentime: the screen-time service of the session. While the app lock shields an application, every
// window of it has a shield over it (a `vexlo-shield` of its own), whether Vexlo runs or not; the shields go when
// the lock lifts. One runs per data directory.
#include "platform/core/CommandLine.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/screentime/LockStateFollower.h"
#include "platform/screentime/ScreenTimeService.h"
#include "platform/screentime/ShieldEnforcer.h"
#include "platform/screentime/ShieldProcesses.h"
#include "platform/screentime/X11Windows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace vexlo;
using namespace vexlo::screentime;

namespace {

QString usage(const QString& program)
{
    return QStringLiteral("Usage: %1\n"
                          "Keeps a shield over every window of an application the app lock shields, until the lock "
                          "lifts,\nwhether Vexlo runs or not. One runs per data directory; Vexlo starts it when none "
                          "does.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help   show this text\n")
        .arg(program);
}

/// The service's lock, waited for a moment: another one may be letting go of it, or the app looking whether one
/// holds it.
std::unique_ptr<ServiceLock> takeLock()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        auto lock = std::make_unique<ServiceLock>(ScreenTimeService::lockFileName());
        if (lock->held())
            return lock;
        QThread::msleep(50);
    }
    return nullptr;
}

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments == QStringList{QStringLiteral("--help")} || arguments == QStringList{QStringLiteral("-h")}) {
        std::fputs(qPrintable(usage(program)), stdout);
        return 0;
    }
    if (!arguments.isEmpty())
        return reportUsageError(program, arguments.first().startsWith(QLatin1Char('-'))
                                             ? QStringLiteral("unknown option %1").arg(arguments.first())
                                             : QStringLiteral("unexpected argument \"%1\"").arg(arguments.first()));

    // A session of its own: the terminal that started Vexlo (its Ctrl+C, its closing) does not end the lock. Writes
    // to an output nobody reads any more fail instead of ending the service.
    ::setsid();
    std::signal(SIGPIPE, SIG_IGN);

    if (!DataDirectory::ensurePrivateDirectory(DataDirectory::platform()))
        return 1;
    const std::unique_ptr<ServiceLock> lock = takeLock();
    if (!lock) {
        Log::line(u"ScreenTime",
                  QStringLiteral("a screen-time service runs already for %1").arg(DataDirectory::root()));
        return 0;
    }
    if (isWaylandSession()) {
        Log::line(u"ScreenTime", u"a Wayland session: no window is covered (the lock is kept and shown in Vexlo)");
        return 0;
    }
    const std::unique_ptr<X11ClientWindows> windows = X11ClientWindows::open();
    if (!windows) {
        Log::line(u"ScreenTime", u"no X display to cover windows on: no window is covered");
        return 1;
    }

    ShieldProcesses shields(ShieldProcesses::findProgram());
    ShieldEnforcer enforcer(shields);
    LockStateFollower lockState(DataDirectory::appGroupContainer() + QStringLiteral("/ManagedSettings"),
                                DefaultsSuite::appGroupOrStandard());
    const auto followLock = [&] {
        // The applications are read again with each change: one installed since may be the one just locked.
        enforcer.setApplications(lockableApplications(xdgDataDirectories()));
        enforcer.setLockState(lockState.state());
    };
    QObject::connect(&lockState, &LockStateFollower::stateChanged, &app, followLock);
    QObject::connect(windows.get(), &X11ClientWindows::windowsChanged, &app,
                     [&] { enforcer.setWindows(windows->windows()); });
    QObject::connect(windows.get(), &X11ClientWindows::disconnected, &app, [] {
        Log::line(u"ScreenTime", u"the display went away: the service ends");
        QCoreApplication::exit(0);
    });
    followLock();
    enforcer.setWindows(windows->windows());
    Log::line(u"ScreenTime",
              QStringLiteral("covering locked windows on %1 for %2")
                  .arg(qEnvironmentVariable("DISPLAY", QStringLiteral("the display")), DataDirectory::root()));
    return QCoreApplication::exec();
}
