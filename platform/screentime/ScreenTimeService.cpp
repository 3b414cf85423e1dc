/*
 * Finds, starts and detects the background service, with one locked file in the data directory as
 * the sign of life. A running service keeps an exclusive lock through ServiceLock, and isRunning
 * tests for it by trying a shared one. The kernel drops the lock when its holder exits or crashes,
 * so the file's mere existence says nothing.
 */
#include "platform/screentime/ScreenTimeService.h"

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vexlo::screentime {

QString ScreenTimeService::lockFileName()
{
    return DataDirectory::platform() + QStringLiteral("/screentime.lock");
}

QString ScreenTimeService::logFileName()
{
    return DataDirectory::platform() + QStringLiteral("/screentime.log");
}

// Opens without O_CREAT, so probing never creates the file, and a file that can't be opened counts
// as not running. The shared lock lets two simultaneous probes both succeed instead of taking each
// other for the service.
bool ScreenTimeService::isRunning()
{
    const int fd = ::open(QFile::encodeName(lockFileName()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Taken for a moment only: a service starting just now waits for it (ServiceLock's callers retry).
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return !free;
}

bool ScreenTimeService::startIfNotRunning(const QString& program)
{
    if (isRunning())
        return true;
    if (program.isEmpty()) {
        Log::line(u"ScreenTime", u"no screen-time service program: locked windows are not covered");
        return false;
    }
    if (!DataDirectory::ensurePrivateDirectory(DataDirectory::platform()))
        return false;
    const QString log = logFileName();
    // A missing log has size 0 and is skipped. The old copy is removed first because QFile::rename
    // refuses to overwrite. A log of 1048576 bytes stays; one byte more moves it.
    if (QFileInfo(log).size() > logLimitBytes) {
        QFile::remove(log + QStringLiteral(".old"));
        QFile::rename(log, log + QStringLiteral(".old"));
    }
    QProcess process;
    process.setProgram(program);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(log, QIODevice::Append);
    process.setStandardErrorFile(log, QIODevice::Append);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        Log::line(u"ScreenTime", QStringLiteral("could not start %1: %2").arg(program, process.errorString()));
        return false;
    }
    Log::line(u"ScreenTime",
              QStringLiteral("started the screen-time service (process %1), its log is %2").arg(pid).arg(log));
    // True means the process was launched, not that it has taken its lock yet.
    return true;
}

QString ScreenTimeService::findProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {here + QStringLiteral("/vexlo-screentime"),
                                     here + QStringLiteral("/../../platform/screentime/service/vexlo-screentime")}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("vexlo-screentime"));
}

ServiceLock::ServiceLock(const QString& path)
{
    // O_CLOEXEC matters here: a child inheriting the descriptor would keep the lock alive after
    // this process ended.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
        Log::line(u"ScreenTime", QStringLiteral("cannot open %1: %2").arg(path, qt_error_string(errno)));
        return;
    }
    // Doesn't wait: if another descriptor has the lock, held_ stays false and the file stays open
    // until destruction.
    held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

ServiceLock::~ServiceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace vexlo::screentime
