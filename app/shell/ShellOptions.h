#pragma once

#include <QStringList>

namespace vexlo {

/// What the command line asks of `vexlo`.
struct ShellOptions
{
    bool selfTest = false;
    QStringList errors;

    static ShellOptions parse(const QStringList& arguments);
};

} // namespace vexlo
