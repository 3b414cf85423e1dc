#pragma once
// How our command-line programs answer a command line they do not understand: one line on standard error that
// names the problem and points to --help (the help itself would bury the problem), and exit status 2.
#include <QString>

namespace vexlo {

/// The exit status of a usage error.
inline constexpr int usageErrorExitCode = 2;

/// "PROGRAM: PROBLEM (see PROGRAM --help)", without a line break.
QString usageErrorLine(const QString& program, const QString& problem);

/// Writes usageErrorLine() and a line break to standard error; returns usageErrorExitCode.
int reportUsageError(const QString& program, const QString& problem);

} // namespace vexlo
