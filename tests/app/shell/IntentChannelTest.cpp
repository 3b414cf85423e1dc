// `vexlo intent` as a person runs it: this process serves as the running Vexlo with the app's intents over a
// workout database of its own, and the built `vexlo` is the later launch that performs one and prints its answer.
#include "app/intents/AppIntents.h"
#include "app/shell/launch/InstanceChannel.h"
#include "app/shell/links/IntentCommand.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/core/Clock.h"
#include "tests/app/intents/AppIntentFakes.h"
#include "tests/support/TestPrinting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::intents;

namespace {

// VEXLO_TEST_BINARY_DIR has to name the build tree the tests belong to. Unset, it reads as an
// empty string, and the path becomes `/app/shell/vexlo` at the root of the file system.
QString vexloProgram()
{
    return qEnvironmentVariable("VEXLO_TEST_BINARY_DIR") + QStringLiteral("/app/shell/vexlo");
}

struct Answer
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// `vexlo intent ARGUMENTS` in `directory`, while this thread goes on serving as the running Vexlo.
Answer intentCommand(const QStringList& arguments, const QString& directory = QDir::tempPath())
{
    QProcess process;
    // Starts from a copy of this process's environment, so the child differs only in its platform
    // plugin, which needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // The directory matters when a file is written without `--output`: the share card test finds
    // its picture here.
    process.setWorkingDirectory(directory);
    process.start(vexloProgram(), QStringList{QStringLiteral("intent")} + arguments);
    // Waiting runs this thread's event loop, which is what lets a RunningVexlo in the same thread
    // receive the request and answer it. A blocking `waitForFinished()` would leave the child
    // waiting for an answer this thread could not give.
    const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
    EXPECT_TRUE(finished);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

using test::idText;

/// The running Vexlo: the instance channel and the app's intents behind it.
class RunningVexlo : public test::AppIntentsUnderTest
{
public:
    // Starting the channel settles the role: this process serves only if it becomes the primary.
    // The handler passes each request on to the registry and moves `answer` along with it, so the
    // registry decides when the reply is sent. Members declared here are destroyed before the base
    // class, so the channel is gone before the inherited state its handler reaches through `this`.
    RunningVexlo()
    {
        primary_ = channel_.start({}) == InstanceChannel::Role::primary;
        channel_.setIntentHandler(
            [this](const IntentRequest& request, auto answer) { registry.perform(request, std::move(answer)); });
    }

    /// Without it a later launch of an intent that opens the app would start a real Vexlo.
    bool isPrimary() const { return primary_; }

private:
    InstanceChannel channel_;
    bool primary_ = false;
};

} // namespace

// No RunningVexlo is created here, so the well-formed command finds nobody to ask. That gives exit
// code 1, while a command that cannot be parsed gives 2.
TEST(IntentCommand, WithNoVexloRunningItSaysSoAndFails)
{
    const Answer answer = intentCommand({QStringLiteral("GetTodayStepsIntent")});
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_EQ(answer.err, QStringLiteral("Vexlo is not running; start it, then run the intent again.\n"));
    EXPECT_TRUE(answer.out.isEmpty());
}

// The expected lines are built from the same tables the app uses, so a new shortcut, intent or
// parameter is covered without a change here.
TEST(IntentCommand, ListsEveryShortcutPhraseAndEveryIntentWithoutARunningVexlo)
{
    const Answer answer = intentCommand({QStringLiteral("--list")});
    ASSERT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    for (const AppShortcut& shortcut : AppIntents::shortcuts()) {
        for (const QString& phrase : shortcut.phrases(QStringLiteral("Vexlo")))
            EXPECT_TRUE(answer.out.contains(QStringLiteral("\u201c%1\u201d").arg(phrase))) << phrase.toStdString();
    }
    for (const IntentDescription& intent : AppIntents::descriptions()) {
        EXPECT_TRUE(answer.out.contains(QStringLiteral("  %1  %2").arg(intent.name, intent.title)))
            << intent.name.toStdString();
        // Looks for the option anywhere in the output, so this does not show that it is printed
        // beside its own intent.
        for (const IntentParameterDescription& parameter : intent.parameters)
            EXPECT_TRUE(answer.out.contains(QStringLiteral("--") + parameter.name)) << intent.name.toStdString();
    }
}

// With no Vexlo running, a command that got past parsing would end with exit code 1 and the "not
// running" message. Exit code 2 with a message of its own therefore shows that the command was
// refused before the channel was tried.
TEST(IntentCommand, MistypedCommandsAreToldApartWithoutAskingVexlo)
{
    struct Case
    {
        QStringList arguments;
        QString error;
    };
    // Leaving out a required parameter and naming it without a value are different errors.
    // `--workout=1` is refused for OpenWorkoutIntent because that intent calls its parameter
    // `target`.
    const Case cases[] = {
        {{"FlyIntent"}, "vexlo intent: there is no intent named \u201cFlyIntent\u201d (see --list)\n"},
        {{"GetWorkoutIntent"}, "vexlo intent: Which workout? (give --workout)\n"},
        {{"GetWorkoutIntent", "--workout"}, "vexlo intent: --workout needs a value\n"},
        {{"GetTodayStepsIntent", "--day", "1"}, "vexlo intent: GetTodayStepsIntent takes no parameters.\n"},
        {{"OpenWorkoutIntent", "--workout=1"},
         "vexlo intent: OpenWorkoutIntent has no parameter \u201cworkout\u201d.\n"},
        {{}, "vexlo intent: name an intent (see --list)\n"},
        {{"--list", "GetTodayStepsIntent"}, "vexlo intent: --list and --help take no intent\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Answer answer = intentCommand(c.arguments);
        EXPECT_EQ(answer.exitCode, 2);
        EXPECT_EQ(answer.err, c.error);
    }
}

// Calls the parser directly, with neither a process nor a channel, so the parsed fields can be
// compared one by one.
TEST(IntentCommand, ParsesParametersInBothSpellings)
{
    const IntentRegistry registry(AppIntents::descriptions(), AppIntents::shortcuts());
    // The name is matched without regard to case and comes back in the registry's spelling. The
    // word after `--criteria` is taken as its value even though it starts with two hyphens.
    const IntentCommand spaced = IntentCommand::parse(
        {QStringLiteral("searchworkoutsintent"), QStringLiteral("--criteria"), QStringLiteral("--long runs")},
        registry);
    EXPECT_TRUE(spaced.errors.isEmpty()) << spaced.errors.join(u';').toStdString();
    EXPECT_EQ(spaced.request, (IntentRequest{QStringLiteral("SearchWorkoutsIntent"),
                                             {{QStringLiteral("criteria"), QStringLiteral("--long runs")}}}));
    // Only the first `=` separates name from value, so `--output=/tmp/a=b.png` gives
    // `/tmp/a=b.png`. `--output` and `--json` are for the command itself and must stay out of the
    // arguments sent to the running Vexlo.
    const IntentCommand joined = IntentCommand::parse(
        {QStringLiteral("GetShareCardIntent"), QStringLiteral("--output=/tmp/a=b.png"), QStringLiteral("--json")},
        registry);
    EXPECT_TRUE(joined.errors.isEmpty());
    EXPECT_EQ(joined.output, QStringLiteral("/tmp/a=b.png"));
    EXPECT_TRUE(joined.json);
    EXPECT_TRUE(joined.request.arguments.isEmpty());
    // Both spellings count as the same parameter, so `world` followed by `x` is an error and
    // neither value quietly wins.
    const IntentCommand twice = IntentCommand::parse({QStringLiteral("OpenTrodboardIntent"), QStringLiteral("--target"),
                                                      QStringLiteral("world"), QStringLiteral("--target=x")},
                                                     registry);
    EXPECT_EQ(twice.errors, QStringList{QStringLiteral("--target is given twice")});
}

TEST(IntentCommand, PerformsEachIntentInTheRunningVexloAndPrintsItsAnswer)
{
    RunningVexlo vexlo;
    ASSERT_TRUE(vexlo.isPrimary());
    const QDateTime march3(QDate(2025, 3, 3), QTime(7, 5), QTimeZone::utc());
    WorkoutData run;
    run.id = QUuid::createUuid();
    run.workoutType = QStringLiteral("Running");
    run.startDate = march3;
    run.endDate = march3.addSecs(1500);
    run.duration = 1500;
    // In metres: 5000 / 1609.344 is about 3.1, the miles printed in the answers below.
    run.distance = 5000;
    ASSERT_TRUE(vexlo.repository.upsert(run));
    // The copy needs an id of its own, or the second upsert would meet the run's row. Starting a
    // day later makes the walk the last workout, which OpenLastWorkoutIntent opens unless
    // `--workoutType` narrows the choice to the run.
    WorkoutData walk = run;
    walk.id = QUuid::createUuid();
    walk.workoutType = QStringLiteral("Walking");
    walk.startDate = march3.addDays(1);
    ASSERT_TRUE(vexlo.repository.upsert(walk));
    // Never stored, so it plays the part of a workout that has since been deleted.
    const QUuid deleted = QUuid::createUuid();
    StepDailyRecord today;
    today.date = Clock::now();
    today.stepCount = 12345;
    vexlo.stepDays.records = {today};
    const QUuid group = QUuid::createUuid();

    struct Case
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
        QStringList navigation;
    };
    // A deleted workout is an error for GetWorkoutIntent, but OpenWorkoutIntent succeeds without
    // navigating. The random group is not stored either, yet its board opens, while `group:nope`,
    // which holds no id, goes nowhere.
    const Case cases[] = {
        {{"GetTodayStepsIntent"}, 0, "You have 12,345 steps today\n", {}, {}},
        {{"gettodaystepsintent", "--json"}, 0, "12345\n", {}, {}},
        {{"GetWorkoutIntent", "--workout", idText(run.id)}, 0, "Run on Mar 3, 2025, 3.1 mi\n", {}, {}},
        {{"GetWorkoutIntent", "--workout", "walk"}, 0, "Walk on Mar 4, 2025, 3.1 mi\n", {}, {}},
        {{"GetWorkoutIntent", "--workout", idText(deleted)}, 1, {}, "That workout is no longer in Vexlo.\n", {}},
        {{"GetShareCardIntent"}, 1, {}, "Open a workout's share screen first.\n", {}},
        {{"OpenLastWorkoutIntent"}, 0, {}, {}, {"show " + idText(walk.id)}},
        {{"OpenLastWorkoutIntent", "--workoutType", "Running"}, 0, {}, {}, {"show " + idText(run.id)}},
        {{"OpenWorkoutIntent", "--target", idText(run.id)}, 0, {}, {}, {"show " + idText(run.id)}},
        {{"OpenWorkoutIntent", "--target", idText(deleted)}, 0, {}, {}, {}},
        {{"OpenTrodboardIntent", "--target", "group:" + idText(group)}, 0, {}, {}, {"board group:" + idText(group)}},
        {{"OpenTrodboardIntent", "--target", "group:nope"}, 0, {}, {}, {}},
        {{"SearchWorkoutsIntent", "--criteria", "long runs"},
         0,
         {},
         {},
         {"clear", "workout list tab", "search long runs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // One RunningVexlo serves all the cases, so the log would otherwise still hold the
        // navigation of earlier ones.
        vexlo.navigation.log.clear();
        const Answer answer = intentCommand(c.arguments);
        EXPECT_EQ(answer.exitCode, c.exitCode);
        EXPECT_EQ(answer.out, c.out);
        EXPECT_EQ(answer.err, c.err);
        EXPECT_EQ(vexlo.navigation.log, c.navigation);
    }
}

TEST(IntentCommand, TheShareCardIsSavedUnderItsOwnNameOrTheOneGiven)
{
    RunningVexlo vexlo;
    ASSERT_TRUE(vexlo.isPrimary());
    QImage card(40, 30, QImage::Format_ARGB32);
    card.fill(QColor(237, 119, 47));
    // The texts are chosen to need cleaning: `Steps` loses its line break, `Jan 2: 10:00/` becomes
    // `Jan 2- 10-00-`, and the invisible mark before `day` disappears.
    vexlo.context.setCurrent({QStringLiteral("steps-2027-01-02"), QStringLiteral("Steps\n"),
                              QStringLiteral("Jan 2: 10:00/\u200eday"), Clock::now(), card});
    QTemporaryDir here;
    const Answer saved = intentCommand({QStringLiteral("GetShareCardIntent")}, here.path());
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // Control characters dropped, colons and slashes made hyphens.
    const QString expected = here.filePath(QStringLiteral("Steps Jan 2- 10-00-day.png"));
    EXPECT_EQ(saved.out, QStringLiteral("Saved %1\n").arg(expected));
    // PNG keeps colours exactly, so equality is fair. A missing file would load as a null image,
    // whose pixel colour is invalid and fails the comparison.
    EXPECT_EQ(QImage(expected).pixelColor(5, 5), QColor(237, 119, 47));

    const QString chosen = here.filePath(QStringLiteral("chosen.png"));
    const Answer named = intentCommand(
        {QStringLiteral("GetShareCardIntent"), QStringLiteral("--output"), chosen, QStringLiteral("--json")},
        here.path());
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_TRUE(named.out.contains(QStringLiteral("\"id\": \"steps-2027-01-02\""))) << named.out.toStdString();
    // With `--json` the card's description is printed first and the saved path last, hence
    // `contains` above and `endsWith` here.
    EXPECT_TRUE(named.out.endsWith(QStringLiteral("Saved %1\n").arg(chosen)));
    EXPECT_EQ(QImage(chosen).size(), QSize(40, 30));

    // Missing parent directories are not created; the command reports the failure and ends with 1.
    const Answer unwritable = intentCommand({QStringLiteral("GetShareCardIntent"), QStringLiteral("--output"),
                                             here.filePath(QStringLiteral("no/such/dir.png"))},
                                            here.path());
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.startsWith(QStringLiteral("Cannot write "))) << unwritable.err.toStdString();
}

TEST(IntentCommand, AnIntentMessageTravelsWholeAndNothingElseReadsAsOne)
{
    // The curly quotes and the line break inside the value must survive the round trip.
    // `trimmed()` strips whitespace only from the ends of the encoded message, not from within the
    // value.
    InstanceMessage message;
    message.intent = IntentRequest{QStringLiteral("GetWorkoutIntent"),
                                   {{QStringLiteral("workout"), QStringLiteral("run \u201cby the river\u201d\n")}}};
    EXPECT_EQ(InstanceMessage::decode(message.encode().trimmed()), message);
    // In turn: an intent that is a string, one without a name, one with a number as an argument,
    // and one with an unknown key beside it.
    const char* malformed[] = {
        R"({"intent": "GetTodayStepsIntent"})",
        R"({"intent": {"arguments": {}}})",
        R"({"intent": {"name": "X", "arguments": {"a": 1}}})",
        R"({"intent": {"name": "X"}, "extra": "y"})",
    };
    for (const char* line : malformed) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(InstanceMessage::decode(line));
    }
}
