/*
 * Turns the command line into a ShellOptions value and builds the matching help text. The
 * simulated device's options are read first; one walk then sorts the arguments into options, a
 * link or the terms of a search. A mistake does not stop the walk: complaints gather in errors,
 * and conflicts between options are judged at the end. Parsing and help share the table
 * quickActionTypes, so the quick actions accepted are the ones listed.
 */
#include "app/shell/launch/ShellOptions.h"

#include "app/shell/links/QuickActionTypes.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace vexlo {

namespace {

/// "--name VALUE" or "--name=VALUE"; advances `i` past a separate value. False when the argument is another one.
bool takeValue(const QStringList& arguments, qsizetype& i, QLatin1StringView name, QString& value, QStringList& errors)
{
    // True means the argument was this option, even when its value is missing: the caller then
    // tries no other name, and value stays empty with the complaint already in errors.
    const QString& argument = arguments[i];
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            errors << QStringLiteral("%1 needs a value").arg(name);
            return true;
        }
        // The next argument is taken whatever it looks like: after --location-nmea, a following
        // --self-test is the file name, not an option.
        value = arguments[++i];
        return true;
    }
    // The size test keeps the index in range, and the '=' keeps a longer option with the same
    // beginning from matching. In --dump-first-frame=out the name has 18 characters, so character
    // 18 is '=' and the value starts at 19.
    if (argument.startsWith(name) && argument.size() > name.size() && argument[name.size()] == QLatin1Char('=')) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    return false;
}

/// More rounds than a benchmark's hour would ask for are a typing slip.
constexpr int maxSelfTestRounds = 1000;

bool isQuickActionType(const QString& value)
{
    return std::any_of(std::begin(quickActionTypes), std::end(quickActionTypes),
                       [&](const QuickActionType& known) { return value == QLatin1String(known.type); });
}

} // namespace

ShellOptions ShellOptions::parse(QStringList arguments)
{
    ShellOptions options;
    // Goes first, so the loop below sees the list as this call leaves it, and its complaints come
    // before the loop's.
    options.health = health::SimulatedDeviceOptions::take(arguments);
    options.errors << options.health.errors;

    // Set by a lone --, after which an argument with a leading dash is read as a link. The word
    // search still starts a search after it.
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        const qsizetype errorsBefore = options.errors.size();
        if (options.searchTerms) {
            // Everything after "search" is what to search for, but for a call for help.
            if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
                options.help = true;
            else
                options.searchTerms->append(argument);
            continue;
        }
        if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            if (argument == QLatin1String("--"))
                optionsEnded = true;
            else if (argument == QLatin1String("--self-test"))
                options.selfTest = true;
            else if (argument == QLatin1String("--exit-after-first-frame"))
                options.exitAfterFirstFrame = true;
            else if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
                options.help = true;
            else if (takeValue(arguments, i, QLatin1String("--self-test-rounds"), value, options.errors)) {
                // toInt clears number for text that is not an int, the empty value included. 1 and
                // 1000 pass; 0, 1001 and abc are refused and leave selfTestRounds as it was.
                bool number = false;
                const int rounds = value.toInt(&number);
                if (number && rounds >= 1 && rounds <= maxSelfTestRounds)
                    options.selfTestRounds = rounds;
                else
                    options.errors << QStringLiteral("--self-test-rounds needs a number of rounds from 1 to %1")
                                          .arg(maxSelfTestRounds);
            } else if (takeValue(arguments, i, QLatin1String("--location-nmea"), value, options.errors)) {
                // An empty value passes unchecked, since it stands for the default. Another must
                // name a file that can be read now; a relative path is kept as typed.
                if (!value.isEmpty() && !QFileInfo(value).isReadable())
                    options.errors << QStringLiteral("--location-nmea: cannot read %1").arg(value);
                else
                    options.locationNmeaFile = value;
            } else if (takeValue(arguments, i, QLatin1String("--dump-first-frame"), value, options.errors)) {
                // --dump-first-frame= arrives with an empty value and no complaint yet, so it gets
                // one; a missing value already has its own and is not reported twice.
                if (value.isEmpty() && options.errors.size() == errorsBefore)
                    options.errors << QStringLiteral("--dump-first-frame needs a directory");
                options.firstFrameDumpDirectory = value;
                // Asking for a dump also asks to quit, whether or not --exit-after-first-frame is
                // given.
                options.exitAfterFirstFrame = true;
            } else if (takeValue(arguments, i, QLatin1String("--quick-action"), value, options.errors)) {
                if (isQuickActionType(value))
                    options.quickAction = value;
                else
                    options.errors << QStringLiteral("unknown quick action \"%1\"").arg(value);
            } else if (takeValue(arguments, i, QLatin1String("--workout-intent"), value, options.errors)) {
                if (const auto intent = intents::workoutIntentFromName(value))
                    options.workoutIntent = intent;
                else
                    options.errors << QStringLiteral("unknown workout intent \"%1\" (pause, resume or end)").arg(value);
            } else
                options.errors << QStringLiteral("unknown option: %1").arg(argument);
            continue;
        }
        // Counts only before a link: in vexlo LINK search, the second word meets the one-link rule
        // below.
        if (!options.link && argument == QLatin1String("search")) {
            // An empty list, not an unset optional: search without a term is still a search, and
            // the following arguments go to the branch at the top of the loop.
            options.searchTerms = QStringList();
            continue;
        }
        if (options.link) {
            options.errors << QStringLiteral("give at most one link");
            continue;
        }
        options.link = argument.toUtf8();
    }
    // Tested after the loop, so the order of the options makes no difference. Refused values were
    // not stored and cause no second complaint here.
    if (options.workoutIntent && (options.link || !options.quickAction.isEmpty()))
        options.errors << QStringLiteral("--workout-intent takes no link or quick action");
    // A quick action or workout intent that clashes stood before search; behind it the same words
    // are terms.
    if (options.searchTerms && (options.link || options.workoutIntent || !options.quickAction.isEmpty()))
        options.errors << QStringLiteral("search takes no link, quick action or workout intent");
    // Returned even with errors, the fields that did parse filled in, so errors has to be looked
    // at before the rest is acted on.
    return options;
}

QString ShellOptions::usage(const QString& program)
{
    QStringList lines{
        QStringLiteral("Usage: %1 [OPTIONS] [LINK]").arg(program),
        QStringLiteral("       %1 search TERM...").arg(program),
        QStringLiteral("       %1 intent --list | NAME [--PARAMETER VALUE]... [--output FILE]").arg(program),
        QString(),
        QStringLiteral("Opens Vexlo, or hands LINK to the Vexlo that already runs for this data directory."),
        QStringLiteral("When that Vexlo does not take it, this launch ends with status 1 and starts no second one."),
        QStringLiteral("LINK is vexlo://open?screen=WORKOUT|START_WORKOUT&type=KIND|TRODBOARD[&board=group:UUID]|"),
        QStringLiteral("     JOIN_GROUP&code=CODE|WORKOUT_DETAIL&workoutId=UUID, or https://DOMAIN/join/CODE."),
        QStringLiteral("search TERM... prints the workouts and boards of the search index that match every term,"),
        QStringLiteral("each with the link that opens it; it reads the index, whether or not Vexlo runs."),
        QString(),
        QStringLiteral("  --self-test              walk a window of a fresh data directory to every sheet, cover,"),
        QStringLiteral("                           menu, alert and question and back, then exit (status 1 on a"),
        QStringLiteral("                           QML warning or a presentation that did not come up)"),
        QStringLiteral("  --self-test-rounds N     walk a person's session N times on the data directory given (a"),
        QStringLiteral("                           workout's detail, replay, photo share, GPX export, coach chat,"),
        QStringLiteral("                           the leaderboard, each settings sheet), printing the memory"),
        QStringLiteral("                           after each round, then exit (status 1 when a road failed)"),
        QStringLiteral("  --exit-after-first-frame quit once the first frame is on screen"),
        QStringLiteral("  --dump-first-frame DIR   write a static copy of the first frame (QML, pictures, font list)"),
        QStringLiteral("                           into DIR, then quit (status 1 when it could not be written)"),
        QStringLiteral("  --location-nmea FILE     replay FILE as the simulated location"),
        QStringLiteral("  --workout-intent ACTION  pause, resume or end the workout of the Vexlo that runs, print its"),
        QStringLiteral("                           answer and exit (status 1 when it did not happen)"),
        QStringLiteral("  --quick-action TYPE      carry out a home-screen quick action, one of:"),
    };
    // One arg call fills both places in a single pass, so a %1 or %2 inside a type or its help
    // would stay as it is.
    for (const auto& action : quickActionTypes)
        lines << QStringLiteral("                             %1  %2")
                     .arg(QLatin1String(action.type), QLatin1String(action.help));
    for (const auto& line : health::SimulatedDeviceOptions::usage())
        lines << QStringLiteral("  ") + line;
    lines << QStringLiteral("  -h, --help               show this help");
    // join puts no newline after the last line, so one is added and the text can be printed as it
    // is.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace vexlo
