/*
 * Builds a one-line usage error and writes it to stderr as UTF-8, returning the exit status so
 * that a caller can pass it straight on.
 */
#include "platform/core/CommandLine.h"

#include <cstdio>

namespace vexlo {

QString usageErrorLine(const QString& program, const QString& problem)
{
    // The two-argument form fills both markers in one pass, so a "%1" inside the problem text
    // stays as it is.
    return QStringLiteral("%1: %2 (see %1 --help)").arg(program, problem);
}

int reportUsageError(const QString& program, const QString& problem)
{
    const QByteArray line = usageErrorLine(program, problem).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    return usageErrorExitCode;
}

} // namespace vexlo
