// vexlo-device: drives the simulated device behind the health store, as the phone's sensors and the Health
// app's settings would. It writes only to the platform's store; a running app sees the change through its
// observers.

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/health/HealthDatabase.h"
#include "platform/health/HealthStore.h"
#include "platform/health/SimulatedDevice.h"
#include "platform/health/WorkoutMirrorCoding.h"
#include "platform/health/WorkoutSessionControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// The text is passed as an argument of "%s", so a percent sign in it prints as it stands.
void print(FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
    // A pipe is block-buffered, so without the flush a reader of the output would wait until the
    // process ends.
    std::fflush(stream);
}

// Only usageError hands this name on; printHelp and fail spell it out in their own text, so a new
// name has to go there too.
const QString program = QStringLiteral("vexlo-device");

// The kinds are filled in from activityTypeNames(), so a new kind shows up here by itself. The
// limits of `steps` and `reseed` are plain text, repeated from the checks and messages in main(),
// and have to change together with them.
void printHelp()
{
    print(stdout,
          QStringLiteral(
              "Usage: vexlo-device COMMAND\n"
              "Drives the simulated device behind the health store of $VEXLO_DATA_DIR (else\n"
              "$XDG_DATA_HOME/vexlo, else ~/.local/share/vexlo).\n"
              "\n"
              "  steps N                         add N steps ending now (N from 1 to 1000000)\n"
              "  authorization grant|deny|reset  answer every health access request\n"
              "  reseed DAYS                     rewrite the simulated history (1 to 3650 days)\n"
              "\n"
              "The app's running workout, as the watch's buttons would drive it:\n"
              "  workout status                  print its state, kind, elapsed time and totals\n"
              "  workout pause|resume|end        pause, resume or end it\n"
              "\n"
              "A workout of the paired watch, mirrored to the app:\n"
              "  mirror start KIND [indoor|outdoor]\n"
              "                                  start one (KIND: %1)\n"
              "  mirror send 'JSON' ['JSON'...]  send one delivery: each argument one data item,\n"
              "                                  {\"metrics\": {\"startTime\": S, \"elapsedTime\": S,\n"
              "                                  \"speedHistory\": [], \"predictedSpeedHistory\": [], ...}}\n"
              "                                  and/or {\"routeBatch\": [{\"latitude\": D, \"longitude\": D}]};\n"
              "                                  an item the app would not read sends nothing\n"
              "  mirror pause|resume|end         pause, resume or end it\n"
              "\n"
              "  -h, --help                      show this help")
              .arg(vexlo::health::sessions::activityTypeNames().join(QStringLiteral(", "))));
}

// For a command line that is wrong in itself. The value from reportUsageError is the exit code,
// and callers return it unchanged.
int usageError(const QString& problem)
{
    return vexlo::reportUsageError(program, problem);
}

// For a command that was well formed but could not be carried out: the message goes to stderr and
// the exit code is 1.
int fail(const QString& message)
{
    print(stderr, QStringLiteral("vexlo-device: %1").arg(message));
    return 1;
}

// On failure `value` becomes 0, so the return value has to be tested before the number is used:
// "5k" gives false and 0, as does a number too large for an int.
bool parseNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

using vexlo::health::sessions::Command;
using vexlo::health::sessions::ControlResult;

// Turns the outcome of a session command into output and exit code: its text goes to stdout with
// 0, or through fail() with 1.
int report(const ControlResult& result)
{
    if (!result.ok)
        return fail(result.text);
    print(stdout, result.text);
    return 0;
}

/// Runs `body` over the store's file, turning a file that cannot be had into the tool's failure.
template <typename Body> int withStore(const QString& path, Body&& body)
{
    QString error;
    auto db = vexlo::health::HealthDatabase::open(path, &error);
    if (!db)
        return fail(error);
    // The session tables report a bad file or a missing session by throwing, so `body` runs inside
    // the try. Without it the exception would leave main() and abort the process with no exit code
    // of the tool's own.
    try {
        return report(body(*db));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}

// Maps only the two words that mean the same for `workout` and `mirror`. "end" gives none here,
// because workoutCommand turns it into `stop` and mirrorCommand into `end`; each caller sets that
// itself.
std::optional<Command> pauseResumeEnd(const QString& word)
{
    if (word == QLatin1String("pause"))
        return Command::pause;
    if (word == QLatin1String("resume"))
        return Command::resume;
    return std::nullopt;
}

// Expects the arguments after the word "workout", so the subcommand is at index 0.
int workoutCommand(const QString& path, const QStringList& arguments)
{
    using namespace vexlo::health::sessions;
    // value(0) yields an empty string for an empty list, so this may run ahead of the size check.
    const QString word = arguments.value(0);
    if (arguments.size() != 1)
        return usageError(QStringLiteral("workout needs status, pause, resume or end"));
    if (word == QLatin1String("status"))
        return withStore(path, [](vexlo::health::HealthDatabase& db) { return localSessionStatus(db); });
    auto command = pauseResumeEnd(word);
    if (word == QLatin1String("end"))
        command = Command::stop; // the watch's End stops the activity; the app then saves and ends it
    // Has to follow the "end" case above, since pauseResumeEnd leaves `command` empty for that
    // word too.
    if (!command)
        return usageError(QStringLiteral("workout needs status, pause, resume or end, not \"%1\"").arg(word));
    // Capturing by reference is enough, as withStore runs the lambda before it returns.
    return withStore(path, [&](vexlo::health::HealthDatabase& db) { return commandLocalSession(db, *command); });
}

/// Why the app would not take `item`, or "" when it would: the app's own decoding of a data item, and an item
/// that carries neither metrics nor route points, which the app would read and then ignore.
QString mirrorItemProblem(const QByteArray& item)
{
    const auto decoded = vexlo::health::decodeMirrorItem(item);
    if (!decoded.value)
        return decoded.problem;
    // One of the two parts is enough, so an item with only a route batch passes.
    if (!decoded.value->metrics && !decoded.value->routeBatch)
        return QStringLiteral("holds neither \"metrics\" nor \"routeBatch\", so the app would ignore it");
    // mirrorCommand reads an empty string as acceptance, so each refusal above must carry some
    // text.
    return {};
}

// Every check of the arguments comes before withStore, so a usage error neither opens nor changes
// the store.
int mirrorCommand(const QString& path, const QStringList& arguments)
{
    using namespace vexlo::health;
    using namespace vexlo::health::sessions;
    const QString word = arguments.value(0);
    if (word == QLatin1String("start")) {
        // A missing kind is looked up as an empty string; the size test in the next condition
        // refuses that case whatever the lookup gave.
        const auto kind = activityTypeFromName(arguments.value(1));
        if (arguments.size() < 2 || arguments.size() > 3 || !kind)
            return usageError(QStringLiteral("mirror start needs a kind (%1) and may take indoor or outdoor")
                                  .arg(activityTypeNames().join(QStringLiteral(", "))));
        // The location stays `unknown` when no third argument is given.
        WorkoutConfiguration configuration{*kind, WorkoutSessionLocationType::unknown};
        if (arguments.size() == 3) {
            if (arguments[2] == QLatin1String("indoor"))
                configuration.locationType = WorkoutSessionLocationType::indoor;
            else if (arguments[2] == QLatin1String("outdoor"))
                configuration.locationType = WorkoutSessionLocationType::outdoor;
            else
                return usageError(QStringLiteral("mirror start takes indoor or outdoor, not \"%1\"").arg(arguments[2]));
        }
        return withStore(path, [&](HealthDatabase& db) { return startMirroredSession(db, configuration); });
    }
    if (word == QLatin1String("send")) {
        if (arguments.size() < 2)
            return usageError(QStringLiteral("mirror send needs at least one JSON data item"));
        std::vector<QByteArray> items;
        for (const auto& item : arguments.mid(1))
            items.push_back(item.toUtf8());
        // One delivery is all or nothing: a refused item sends none of them.
        for (size_t index = 0; index < items.size(); ++index) {
            // Items are counted from 1 for the user, so a refused second argument is reported as
            // "data item 2". The problem text is filled in last, so a "%1" inside it is not taken
            // for a placeholder.
            if (const QString problem = mirrorItemProblem(items[index]); !problem.isEmpty())
                return usageError(QStringLiteral("data item %1 is not sent: %2").arg(index + 1).arg(problem));
        }
        return withStore(path, [&](HealthDatabase& db) { return sendMirroredData(db, items); });
    }
    // Here "end" ends the session directly, where the same word under `workout` only stops the
    // activity.
    auto command = pauseResumeEnd(word);
    if (word == QLatin1String("end"))
        command = Command::end;
    // Catches an unknown word as well as extra arguments, such as `mirror pause now`.
    if (!command || arguments.size() != 1)
        return usageError(QStringLiteral("mirror needs start, send, pause, resume or end"));
    return withStore(path, [&](HealthDatabase& db) { return commandMirroredSession(db, *command); });
}

} // namespace

// Picks the command by its first word. Each branch returns the exit code itself: 0 when done, 1
// from fail(), or the code of usageError().
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // QCoreApplication::arguments() needs the application object above; mid(1) drops the program's
    // own name.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Has to come before the calls of first(), which require a list that is not empty.
    if (arguments.isEmpty())
        return usageError(QStringLiteral("give a command: steps, authorization, reseed, workout or mirror"));
    if (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    const QString path = vexlo::health::HealthStore::defaultPath();
    const QString& command = arguments.first();

    if (command == QLatin1String("steps")) {
        int steps = 0;
        // The order of the tests matters: the size guards arguments[1], and parseNumber fills
        // `steps` before its range is compared. 0 and 1000001 are both refused.
        if (arguments.size() != 2 || !parseNumber(arguments[1], steps) || steps < 1 || steps > 1'000'000)
            return usageError(QStringLiteral("steps needs a number from 1 to 1000000"));
        QString error;
        if (!vexlo::health::addSteps(path, steps, &error))
            return fail(error);
        print(stdout, QStringLiteral("added %1 steps ending now").arg(steps));
        return 0;
    }

    if (command == QLatin1String("authorization")) {
        if (arguments.size() != 2)
            return usageError(QStringLiteral("authorization needs grant, deny or reset"));
        QString error;
        // This branch has no ControlResult to report, so it opens the store itself and handles
        // failures the way withStore does.
        auto db = vexlo::health::HealthDatabase::open(path, &error);
        if (!db)
            return fail(error);
        try {
            const QString& answer = arguments[1];
            if (answer == QLatin1String("grant") || answer == QLatin1String("deny")) {
                const auto status = answer == QLatin1String("grant")
                                        ? vexlo::health::AuthorizationStatus::sharingAuthorized
                                        : vexlo::health::AuthorizationStatus::sharingDenied;
                // The change comes before the message, so when it throws, no success is printed
                // and the catch below reports the failure.
                db->setEveryStatus(status);
                print(stdout, answer == QLatin1String("grant") ? QStringLiteral("health access granted for every type")
                                                               : QStringLiteral("health access denied for every type"));
            } else if (answer == QLatin1String("reset")) {
                db->resetAuthorization();
                print(stdout, QStringLiteral("health access not asked for yet, for every type"));
            } else {
                // A wrong word is noticed only after the store was opened, so a store that cannot
                // be opened is reported first.
                return usageError(QStringLiteral("authorization needs grant, deny or reset, not \"%1\"").arg(answer));
            }
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        return 0;
    }

    if (command == QLatin1String("reseed")) {
        int days = 0;
        if (arguments.size() != 2 || !parseNumber(arguments[1], days) || days < 1 || days > 3650)
            return usageError(QStringLiteral("reseed needs a number of days from 1 to 3650"));
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!vexlo::health::seedHistory(path, days, &error))
            return fail(error);
        print(stdout, QStringLiteral("wrote %1 days of simulated history in %2 ms").arg(days).arg(timer.elapsed()));
        return 0;
    }

    // The group word is cut off, so both subcommand functions find their own word at index 0.
    if (command == QLatin1String("workout"))
        return workoutCommand(path, arguments.mid(1));
    if (command == QLatin1String("mirror"))
        return mirrorCommand(path, arguments.mid(1));

    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}
