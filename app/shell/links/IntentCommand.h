#pragma once
// `vexlo intent`: lists the app's shortcuts and intents, or performs one through the Vexlo that runs and prints
// its dialog or value; a picture it hands out is saved to a file.
#include "platform/intents/IntentRegistry.h"

#include <QString>
#include <QStringList>

namespace vexlo {

struct IntentCommand
{
    bool list = false;
    bool help = false;
    /// Print the value as JSON instead of the dialog.
    bool json = false;
    intents::IntentRequest request;
    /// Where a transfer goes; empty for its suggested name in the current directory.
    QString output;
    QStringList errors;

    /// `arguments` are those after "intent"; they are checked against the declarations of `registry`.
    static IntentCommand parse(const QStringList& arguments, const intents::IntentRegistry& registry);
    static QString usage(const QString& program);
};

/// Runs `vexlo intent ARGUMENTS...` and gives the exit status: 0 when it was performed, 1 when it failed or no
/// Vexlo runs, 2 for a mistyped command. `program` starts a Vexlo for an intent that opens the app.
int runIntentCommand(const QStringList& arguments, const QString& program);

} // namespace vexlo
