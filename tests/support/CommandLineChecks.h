#pragma once
// What every one of our command-line programs answers to --help and to a command line it does not understand.
#include "tests/support/ProcessRun.h"

#include <gtest/gtest.h>

namespace vexlo::test {

/// Exit status 2, nothing on standard output, and on standard error exactly one line: "PROGRAM: PROBLEM",
/// then a pointer to "PROGRAM --help". An empty `problem` takes any.
inline ::testing::AssertionResult isUsageError(const ProcessResult& result, const QString& program,
                                               const QString& problem = {})
{
    const QString expected = program + QStringLiteral(": ") + problem;
    const QString pointer = program + QStringLiteral(" --help");
    if (result.exitCode == 2 && result.out.isEmpty() && result.err.endsWith(QLatin1Char('\n')) &&
        result.err.count(QLatin1Char('\n')) == 1 && result.err.startsWith(expected) &&
        result.err.mid(expected.size()).contains(pointer))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected exit 2 and one line \"" << qPrintable(expected) << " ... "
                                         << qPrintable(pointer) << "\" on stderr; got exit " << result.exitCode
                                         << ", stdout \"" << qPrintable(result.out) << "\", stderr \""
                                         << qPrintable(result.err) << '"';
}

/// Exit status 0, the help on standard output starting with `start`, nothing on standard error.
inline ::testing::AssertionResult isHelp(const ProcessResult& result, const QString& start)
{
    if (result.exitCode == 0 && result.out.startsWith(start) && result.err.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected exit 0 and help starting \"" << qPrintable(start)
                                         << "\" on stdout; got exit " << result.exitCode << ", stdout \""
                                         << qPrintable(result.out) << "\", stderr \"" << qPrintable(result.err) << '"';
}

} // namespace vexlo::test
