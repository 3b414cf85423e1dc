#pragma once
// The processes of a running cluster, to stop and go on again: a server stopped so (SIGSTOP) keeps its
// connections open in the kernel but answers nothing, as a hung machine would.
#include "tests/support/PgCluster.h"

#include <QFile>
#include <QList>

#include <csignal>
#include <sys/types.h>
#include <utility>

namespace vexlo::test {

/// Every process of a cluster: its server's backends and helpers, and the server itself (their parent).
inline QList<pid_t> processesOf(PgCluster& server)
{
    PgClient client(server.superuserConnInfo());
    const PgReply reply = client.exec("SELECT pid FROM pg_stat_activity");
    QList<pid_t> pids;
    for (const auto& row : reply.rows)
        pids.append(pid_t(row.at(0).value_or(QString()).toInt()));
    if (!pids.isEmpty()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pids.first()));
        if (stat.open(QIODevice::ReadOnly)) {
            // "pid (name) state ppid ...": the parent follows the name's closing parenthesis.
            const QByteArray text = stat.readAll();
            pids.append(pid_t(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt()));
        }
    }
    return pids;
}

/// Stops a cluster's processes for the scope: whatever happens meanwhile, they go on at its end.
class StoppedCluster
{
public:
    explicit StoppedCluster(PgCluster& server) : pids_(processesOf(server))
    {
        for (const pid_t pid : std::as_const(pids_))
            ::kill(pid, SIGSTOP);
    }
    ~StoppedCluster()
    {
        for (const pid_t pid : std::as_const(pids_))
            ::kill(pid, SIGCONT);
    }
    StoppedCluster(const StoppedCluster&) = delete;
    StoppedCluster& operator=(const StoppedCluster&) = delete;

    [[nodiscard]] const QList<pid_t>& pids() const { return pids_; }

private:
    QList<pid_t> pids_;
};

} // namespace vexlo::test
