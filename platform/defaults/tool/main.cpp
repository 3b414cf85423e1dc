// vexlo-defaults: reads and writes the defaults suites of the app, the widgets and the shield.
#include "DefaultsJson.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/defaults/DefaultsValue.h"

#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace vexlo;

namespace {

// Returned by failure() for a missing suite or key, a suite that cannot be opened and a change
// that could not be saved. Bad arguments go through usage() instead.
constexpr int exitMissing = 1;

// The commands and argument counts here mirror the checks in main(), and the write types mirror
// the branches of parseValue(), so a change to either belongs here too.
const char usageText[] =
    "Usage:\n"
    "  vexlo-defaults read SUITE          print the whole suite as a JSON object\n"
    "  vexlo-defaults read SUITE KEY      print the value of KEY as JSON\n"
    "  vexlo-defaults write SUITE KEY -int|-float|-bool|-string|-date|-json VALUE\n"
    "  vexlo-defaults delete SUITE KEY    remove KEY\n"
    "  vexlo-defaults list SUITE          print one line per key: KEY, TAB, TYPE, TAB, JSON value\n"
    "  vexlo-defaults --help\n"
    "\n"
    "SUITE is a suite name such as group.com.korvanel.Vexlo (the app-group suite) or\n"
    "com.korvanel.Vexlo (the app's standard suite). The data directory is $VEXLO_DATA_DIR,\n"
    "else $XDG_DATA_HOME/vexlo, else ~/.local/share/vexlo.\n"
    "\n"
    "Values print as compact JSON on one line; dictionaries print with sorted keys. Doubles\n"
    "always print with a fraction or exponent (2.0), integers without. Dates print as ISO 8601\n"
    "UTC strings with milliseconds (2024-05-01T08:30:00.000Z) and data as base64 strings, so in\n"
    "JSON they look like text: `list` names each key's type.\n"
    "\n"
    "Write types:\n"
    "  -int     a 64-bit integer          -float   a finite number, stored as a double\n"
    "  -bool    true/false, yes/no, 1/0   -string  the text as given\n"
    "  -date    ISO 8601, such as 2024-05-01T08:30:00.250Z; without an offset it is taken as UTC\n"
    "  -json    any JSON value but null: true/false as bool, whole numbers as integers,\n"
    "           other numbers as doubles, strings as text, arrays as lists, objects as dictionaries\n"
    "\n"
    "Exit status: 0 on success, 1 when the suite or key does not exist or cannot be opened,\n"
    "2 on bad usage or a value that does not parse.\n";

// Writes the text as UTF-8 whatever the locale and ends it with one newline, so each call makes
// one line of output.
void printOut(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Counterpart of printOut() for stderr. It is also the sink for the library's log lines, which
// keeps them out of piped JSON.
void printErr(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

// Hands back the status from reportUsageError(), so that a caller can report and leave in one
// `return usage(...)`.
int usage(const QString& problem)
{
    return reportUsageError(QStringLiteral("vexlo-defaults"), problem);
}

int failure(const QString& problem)
{
    printErr(QStringLiteral("vexlo-defaults: ") + problem);
    return exitMissing;
}

// Turns the text of a `write` into a typed value. On failure it returns nullopt and sets `*error`,
// which must not be null because it is written without a check. A branch that fails to parse drops
// out of the chain to the single return at the end.
std::optional<QVariant> parseValue(const QString& type, const QString& text, QString* error)
{
    if (type == QLatin1String("-int")) {
        bool ok = false;
        // Base 10 only: " 42 " gives 42, while "0x10", "4.0" and 9223372036854775808 (one above
        // the maximum) leave `ok` false.
        const qint64 n = text.trimmed().toLongLong(&ok);
        if (ok)
            return QVariant(n);
        *error = QStringLiteral("\"%1\" is not a 64-bit integer").arg(text);
    } else if (type == QLatin1String("-float")) {
        bool ok = false;
        const double n = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(n))
            return QVariant(n);
        *error = QStringLiteral("\"%1\" is not a finite number").arg(text);
    } else if (type == QLatin1String("-bool")) {
        // Lower-casing first lets "YES" and "True" match as well.
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("0"))
            return QVariant(false);
        *error = QStringLiteral("\"%1\" is not a bool (true/false, yes/no, 1/0)").arg(text);
    } else if (type == QLatin1String("-string")) {
        // Not trimmed, unlike the other types: spaces around the text are part of the value.
        return QVariant(text);
    } else if (type == QLatin1String("-date")) {
        QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
        if (date.isValid()) {
            // setTimeSpec() keeps the clock reading and changes only the zone, so 08:30:00 without
            // an offset becomes 08:30:00Z. A text with an offset skips this and is converted
            // below: 08:30:00+02:00 becomes 06:30:00Z.
            if (date.timeSpec() == Qt::LocalTime)
                date.setTimeSpec(Qt::UTC); // no offset given: UTC, not this machine's zone
            return QVariant(date.toUTC());
        }
        *error = QStringLiteral("\"%1\" is not an ISO 8601 date").arg(text);
    } else if (type == QLatin1String("-json")) {
        QString why;
        // The test is on the optional, not on the value inside, so JSON `false` and `0` count as
        // successes.
        if (auto value = readJsonValue(text, &why))
            return value;
        *error = QStringLiteral("\"%1\" is not a JSON value a suite can store: %2").arg(text, why);
    } else {
        *error = QStringLiteral("unknown value type \"%1\"").arg(type);
    }
    return std::nullopt;
}

// Gives the key as `list` prints it. A key holding a control character comes out as a quoted,
// escaped JSON string, so its line still splits into three fields at the tabs; other keys print
// unchanged.
QString keyText(const QString& key)
{
    for (const QChar c : key)
        if (c.category() == QChar::Other_Control)
            return writeJsonValue(QVariant(key)); // a tab or newline in a key would break the line format
    return key;
}

} // namespace

int main(int argc, char** argv)
{
    // Diagnostics of the library go to stderr, so that stdout carries only the requested JSON.
    Log::setSinkForTesting([](const QString& line) { printErr(line); });

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    // Help counts only as the sole argument; `--help read` goes on to fail as an unknown command.
    // The size test comes first because it guards args[0].
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") || args[0] == QLatin1String("help"))) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (args.isEmpty())
        return usage(QStringLiteral("give a command: read, write, delete or list"));

    const QString command = args[0];
    const bool known = command == QLatin1String("read") || command == QLatin1String("write") ||
                       command == QLatin1String("delete") || command == QLatin1String("list");
    if (!known)
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    // Counts what follows the command: `write SUITE KEY -int 5` has five arguments and a count of
    // 4. The check below is what makes the later uses of args[1] to args[4] stay in range.
    const qsizetype count = args.size() - 1;
    if ((command == QLatin1String("read") && (count < 1 || count > 2)) ||
        (command == QLatin1String("write") && count != 4) || (command == QLatin1String("delete") && count != 2) ||
        (command == QLatin1String("list") && count != 1))
        return usage(QStringLiteral("wrong number of arguments for \"%1\"").arg(command));

    const QString suiteName = args[1];
    // Checked before the name is turned into a file path further down.
    if (!DefaultsSuite::isValidName(suiteName))
        return usage(QStringLiteral("\"%1\" is not a valid suite name").arg(suiteName));

    // Parsed before the suite is opened, so a value that does not parse ends the run without
    // touching the suite. It stays empty for the other commands.
    std::optional<QVariant> newValue;
    if (command == QLatin1String("write")) {
        if (args[2].isEmpty())
            return usage(QStringLiteral("the key must not be empty"));
        QString error;
        newValue = parseValue(args[3], args[4], &error);
        if (!newValue)
            return usage(error);
    }

    // Reading or deleting never creates a suite that is not there.
    if (command != QLatin1String("write") && !QFileInfo::exists(DefaultsSuite::filePath(suiteName)))
        return failure(QStringLiteral("the suite \"%1\" does not exist").arg(suiteName));

    DefaultsSuite* suite = DefaultsSuite::named(suiteName);
    if (!suite)
        return failure(QStringLiteral("the suite \"%1\" cannot be opened (%2)")
                           .arg(suiteName, DefaultsSuite::filePath(suiteName)));

    // Shared by `read` and `delete`; it prints the message and yields the exit status for the
    // caller to return.
    auto missingKey = [&](const QString& key) {
        return failure(QStringLiteral("the key \"%1\" does not exist in the suite \"%2\"").arg(key, suiteName));
    };

    if (command == QLatin1String("read")) {
        if (count == 1) {
            printOut(writeJsonValue(QVariant(suite->persistentValues())));
            return 0;
        }
        const QVariant value = suite->persistentValue(args[2]);
        // An invalid QVariant stands for an absent key. Nothing has gone to stdout at this point,
        // so a script sees empty output and status 1.
        if (!value.isValid())
            return missingKey(args[2]);
        printOut(writeJsonValue(value));
        return 0;
    }
    if (command == QLatin1String("list")) {
        const QVariantMap values = suite->persistentValues();
        // QVariantMap iterates in ascending key order by character code, not by locale, so "Zoo"
        // is listed before "apple".
        for (auto it = values.begin(); it != values.end(); ++it) {
            // The result may be empty; the line then falls back to the name of the String type, so
            // that it still has three fields.
            const auto type = DefaultsValue::typeOf(it.value());
            printOut(keyText(it.key()) + u'\t' + DefaultsValue::typeName(type.value_or(DefaultsType::String)) + u'\t' +
                     writeJsonValue(it.value()));
        }
        return 0;
    }
    if (command == QLatin1String("delete")) {
        // Looked up first so that deleting an absent key is reported as missing instead of passing
        // as a success.
        if (!suite->persistentValue(args[2]).isValid())
            return missingKey(args[2]);
        suite->remove(args[2]);
        // The removal counts as done only when synchronize() reports success; otherwise the exit
        // status is 1.
        if (!suite->synchronize())
            return failure(QStringLiteral("could not delete \"%1\" from %2").arg(args[2], suite->name()));
        return 0;
    }
    // write
    if (!suite->setValue(args[2], *newValue))
        return usage(QStringLiteral("the value cannot be stored"));
    // A value the suite refuses is a usage error, handled above; a value it accepts but cannot
    // save is a failure with status 1.
    if (!suite->synchronize())
        return failure(QStringLiteral("could not write \"%1\" to %2").arg(args[2], suite->name()));
    return 0;
}
