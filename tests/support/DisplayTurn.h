#pragma once
// The turns that view tests take on the shared display, through a lock file of the display's.
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QString>

#include <csignal>
#include <optional>

namespace vexlo::test {

/// The lock file of this process's display: the test holding it has the keyboard focus there.
inline QString displayTurnLockPath()
{
    QString display = QString::fromLocal8Bit(qgetenv("DISPLAY"));
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return QDir::temp().filePath(QStringLiteral("vexlo-view-tests-focus-%1.lock").arg(display));
}

/// The process that holds the display's turn now, when it is another live one.
struct TurnHolder
{
    qint64 pid = 0;
    QString program;
};

inline std::optional<TurnHolder> turnHeldElsewhere()
{
    QLockFile lock(displayTurnLockPath());
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program) || pid <= 0 || pid == QCoreApplication::applicationPid())
        return std::nullopt;
    if (::kill(pid_t(pid), 0) != 0)
        return std::nullopt; // a stale file: its test has gone
    return TurnHolder{pid, program};
}

} // namespace vexlo::test
