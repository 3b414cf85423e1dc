/*
 * Takes a vexlo intent command from its arguments to an exit status. The arguments become flags
 * and a request that the registry checks; the request then goes through InstanceChannel to the
 * Vexlo that runs, and its outcome becomes printed text, a saved picture or a failure. Answers go
 * to stdout and failures to stderr. Parsing and running share one registry, which lets the later
 * lookup count on the name.
 */
#include "app/shell/links/IntentCommand.h"

#include "app/intents/AppIntents.h"
#include "app/shell/launch/InstanceChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

namespace vexlo {

namespace {

void print(const QString& text, FILE* stream)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    // Flushed at once, so texts for stdout and stderr that end up in one place keep their order
    // even where stdout is buffered.
    std::fflush(stream);
}

QString valueText(const QJsonValue& value)
{
    // toJson ends indented text with a newline; trimmed drops it because the caller adds its own.
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Indented)).trimmed();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Indented)).trimmed();
    // Up to 15 significant digits without trailing zeros: 5.0 prints as 5, and 0.1 + 0.2 as 0.3
    // rather than 0.30000000000000004.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}

/// Saves the transfer; the path written, or none with the reason in `error`.
std::optional<QString> save(const intents::IntentTransfer& transfer, const QString& output, QString& error)
{
    // The name came over the socket: it names a file in this directory and nothing else.
    const QString path = output.isEmpty()
                             ? QDir::current().filePath(intents::safeFileName(transfer.suggestedFileName, QString()))
                             : output;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file at path unchanged.
    QSaveFile file(path);
    // Each step is tried only if the one before worked. A short write counts as a failure, and
    // leaving without commit discards what was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(transfer.data) != transfer.data.size() || !file.commit()) {
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

IntentCommand IntentCommand::parse(const QStringList& arguments, const intents::IntentRegistry& registry)
{
    IntentCommand command;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--list")) {
            command.list = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            command.help = true;
            continue;
        }
        if (argument == QLatin1String("--json")) {
            command.json = true;
            continue;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            // The registry's own spelling is stored, not the typed one. An unknown word leaves the
            // name empty, so a later word is still tried as the intent.
            if (!command.request.name.isEmpty())
                command.errors << QStringLiteral("give one intent, not \u201c%1\u201d as well").arg(argument);
            else if (const intents::IntentDescription* intent = registry.find(argument))
                command.request.name = intent->name;
            else
                command.errors << QStringLiteral("there is no intent named \u201c%1\u201d (see --list)").arg(argument);
            continue;
        }
        // --name VALUE or --name=VALUE
        QString name = argument.mid(2);
        QString value;
        // Split at the first '=', so --note=a=b gives the name note and the value a=b. The value
        // is copied before truncate cuts it off the name.
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            // Taken even when it begins with dashes: --output --json names a file called --json.
            value = arguments[++i];
        } else {
            command.errors << QStringLiteral("%1 needs a value").arg(argument);
            continue;
        }
        // output stays on this side and is not part of the request; a second one replaces the
        // first, while a repeated parameter is an error.
        if (name == QLatin1String("output"))
            command.output = value;
        else if (command.request.arguments.contains(name))
            command.errors << QStringLiteral("--%1 is given twice").arg(name);
        else
            command.request.arguments.insert(name, value);
    }
    if (command.list || command.help) {
        if (!command.request.name.isEmpty() || !command.request.arguments.isEmpty())
            command.errors << QStringLiteral("--list and --help take no intent");
        return command;
    }
    if (command.request.name.isEmpty()) {
        // Added only when nothing else went wrong: an unknown name has already left its own
        // complaint.
        if (command.errors.isEmpty())
            command.errors << QStringLiteral("name an intent (see --list)");
        return command;
    }
    // The check waits for the end because parameters may stand before the name, and it is given
    // only a request that parsed without errors.
    if (command.errors.isEmpty()) {
        if (const QString problem = registry.check(command.request); !problem.isEmpty())
            command.errors << problem;
    }
    return command;
}

QString IntentCommand::usage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 intent --list [--json]\n"
               "       %1 intent NAME [--PARAMETER VALUE]... [--output FILE] [--json]\n"
               "\n"
               "Lists Vexlo's shortcuts and intents, or performs one in the Vexlo that runs for this data\n"
               "directory and prints its answer. A picture that is the answer (the share card) is saved to\n"
               "FILE, or under its own name in the current directory; with --output, so is the picture of a\n"
               "workout it answers with. An intent that opens Vexlo starts one when none runs.\n")
        .arg(program);
}

int runIntentCommand(const QStringList& arguments, const QString& program)
{
    intents::IntentRegistry registry(intents::AppIntents::descriptions(), intents::AppIntents::shortcuts());
    const IntentCommand command = IntentCommand::parse(arguments, registry);
    const QString name = QFileInfo(program).fileName();
    // Errors win over --help and --list, so --help together with an intent name ends with 2.
    if (!command.errors.isEmpty()) {
        print(QStringLiteral("%1 intent: %2\n").arg(name, command.errors.join(QStringLiteral("; "))), stderr);
        return 2;
    }
    if (command.help) {
        print(IntentCommand::usage(name), stdout);
        return 0;
    }
    if (command.list) {
        print(command.json ? QString::fromUtf8(QJsonDocument(registry.listJson(QStringLiteral("Vexlo"))).toJson())
                           : registry.listText(QStringLiteral("Vexlo")),
              stdout);
        return 0;
    }

    // Used below without a null check: past the returns above, the name is one that parse copied
    // from a description found in this registry.
    const intents::IntentDescription* intent = registry.find(command.request.name);
    const auto handOver = InstanceChannel::sendIntent(command.request, intent->opensApplication, program);
    switch (handOver.delivery) {
    case intents::IntentDelivery::notRunning:
        print(QStringLiteral("Vexlo is not running; start it, then run the intent again.\n"), stderr);
        return 1;
    case intents::IntentDelivery::unanswered:
        print(handOver.outcome.error.isEmpty() ? QStringLiteral("The Vexlo that runs did not answer.\n")
                                               : handOver.outcome.error + u'\n',
              stderr);
        return 1;
    case intents::IntentDelivery::answered:
        break;
    }
    const intents::IntentOutcome& outcome = handOver.outcome;
    if (!outcome.succeeded()) {
        print(outcome.error + u'\n', stderr);
        return 1;
    }
    // The dialog, unless the value is asked for or there is no dialog; a value with a picture goes with it.
    const bool printsValue =
        !outcome.value.isNull() && (command.json || (outcome.dialog.isEmpty() && !outcome.transfer));
    // With both a value and a dialog, --json prints the value and plain use the dialog. With a
    // value and a picture but no dialog, plain use prints neither and the Saved line is the
    // answer. Without a value, --json still prints the dialog.
    if (printsValue)
        print(valueText(outcome.value) + u'\n', stdout);
    else if (!outcome.dialog.isEmpty())
        print(outcome.dialog + u'\n', stdout);
    // A picture is saved when it is the answer, or when a file is named for it.
    if (outcome.transfer && (outcome.dialog.isEmpty() || !command.output.isEmpty())) {
        QString error;
        // The text above is already out, so a failed save can end with status 1 after a printed
        // dialog or value.
        const std::optional<QString> path = save(*outcome.transfer, command.output, error);
        if (!path) {
            print(error + u'\n', stderr);
            return 1;
        }
        print(QStringLiteral("Saved %1\n").arg(*path), stdout);
    }
    // Also reached by a successful answer that had nothing to print or save.
    return 0;
}

} // namespace vexlo
