/*
 * Scans the argument list once, setting a flag for the self-test option and collecting an error
 * text for each other argument.
 */
#include "app/shell/ShellOptions.h"

namespace vexlo {

ShellOptions ShellOptions::parse(const QStringList& arguments)
{
    ShellOptions options;
    // Starts at 1 because the first argument is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--self-test"))
            options.selfTest = true;
        else
            options.errors << QStringLiteral("unknown option: %1").arg(argument);
    }
    return options;
}

} // namespace vexlo
