// vexlo-shield as scripts run it: the configuration as JSON, and the answer to a command line it does not know.
#include "platform/defaults/DefaultsSuite.h"
#include "shield/ShieldConfigurationExtension.h"
#include "tests/support/CommandLineChecks.h"
#include "tests/support/ProcessRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexlo;

namespace {

using test::ProcessResult;

// The default environment is read afresh at each call, so a run without one inherits what this
// process has at that moment. A test passes its own copy to change the child alone.
ProcessResult runShield(const QStringList& arguments,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    // VEXLO_SHIELD has to be a macro that expands to a string literal, since QStringLiteral
    // accepts nothing else.
    return test::run(QStringLiteral(VEXLO_SHIELD), arguments, 20000, environment);
}

// ASSERT macros return from the function they stand in, so a failure here ends this helper but not
// the calling test, which goes on to its own checks.
void writeProgress(qint64 current, qint64 goal)
{
    DefaultsSuite* suite = DefaultsSuite::named(QString::fromLatin1(shield::appGroupSuiteName));
    ASSERT_NE(suite, nullptr);
    suite->setValue(QString::fromLatin1(shield::currentStepsKey), current);
    suite->setValue(QString::fromLatin1(shield::stepGoalKey), goal);
    // The shield is another process: what it reads must be on disk.
    ASSERT_TRUE(suite->synchronize());
}

} // namespace

// With 3700 of 10000 steps, 6300 are left and 37% are done, which gives both numbers in the
// subtitle. No --appearance is passed, so this also pins light as the default.
TEST(ShieldHost, PrintsTheConfigurationAsSortedJsonInLight)
{
    writeProgress(3700, 10000);
    const ProcessResult run =
        runShield({QStringLiteral("--print"), QStringLiteral("--application"), QStringLiteral("Maps")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole output is compared, so key order, the indent of four spaces and the final newline
    // are all part of what scripts may rely on. A new key in the configuration has to be added
    // here and in the dark test.
    EXPECT_EQ(run.out.toStdString(), R"({
    "backgroundBlurStyle": "systemThinMaterial",
    "backgroundColor": "#FFFFFF",
    "icon": {
        "height": 80,
        "width": 80
    },
    "primaryButtonBackgroundColor": "#FF9400",
    "primaryButtonLabel": {
        "color": "#FFFFFF",
        "text": "Close"
    },
    "subtitle": {
        "color": "#3C3C4399",
        "text": "6300 steps to unlock Maps - 37% there!"
    },
    "title": {
        "color": "#000000",
        "text": "Keep Moving!"
    }
}
)");
}

// 10000 - 8100 leaves 1900 steps. The subtitle names the category, Network, and not the domain.
// Here --print comes last, where the test above puts it first, so the order of options is shown
// not to matter.
TEST(ShieldHost, PrintsDarkColoursAndTheCategoryNameForAWebDomain)
{
    writeProgress(8100, 10000);
    const ProcessResult run = runShield(
        {QStringLiteral("--web-domain"), QStringLiteral("news.example"), QStringLiteral("--category"),
         QStringLiteral("Network"), QStringLiteral("--appearance"), QStringLiteral("dark"), QStringLiteral("--print")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), R"({
    "backgroundBlurStyle": "systemThinMaterial",
    "backgroundColor": "#000000",
    "icon": {
        "height": 80,
        "width": 80
    },
    "primaryButtonBackgroundColor": "#FF9400",
    "primaryButtonLabel": {
        "color": "#FFFFFF",
        "text": "Close"
    },
    "subtitle": {
        "color": "#EBEBF599",
        "text": "Almost there! Just 1900 more steps to Network!"
    },
    "title": {
        "color": "#FFFFFF",
        "text": "Keep Moving!"
    }
}
)");
}

TEST(ShieldHost, EachRunReadsWhatWasWrittenLast)
{
    const QStringList arguments{QStringLiteral("--print"), QStringLiteral("--category"), QStringLiteral("Game")};
    // The quotation marks are part of the searched text, so the whole subtitle must match and not
    // just a piece of it. At 1000 of 10000 steps 9000 are left; at 6000 the wording changes and
    // 4000 are left.
    const QString under = QStringLiteral("\"text\": \"9000 steps to unlock Game. You've got this!\"");
    const QString over = QStringLiteral("\"text\": \"Over halfway to Game! Only 4000 steps left.\"");
    writeProgress(1000, 10000);
    EXPECT_TRUE(runShield(arguments).out.contains(under));
    writeProgress(6000, 10000);
    EXPECT_TRUE(runShield(arguments).out.contains(over));
}

// With no stored progress to read, the shield must still answer: no steps taken towards a goal of
// 10000, so all 10000 are left. A web domain without a category adds no name, hence "to unlock."
// with nothing after it.
TEST(ShieldHost, WithoutTheAppGroupSuiteTheShieldCountsTenThousandSteps)
{
    // A plain file where the data directory should be: no suite can be created beneath it.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // A regular file in the path makes creating a directory beneath it fail for every user, which
    // permission bits would not do for root.
    const QString blocked = scratch.filePath(QStringLiteral("not-a-directory"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this copy is changed, so the suite used by the test process itself stays where it is.
    environment.insert(QStringLiteral("VEXLO_DATA_DIR"), blocked);

    const ProcessResult run = runShield(
        {QStringLiteral("--print"), QStringLiteral("--web-domain"), QStringLiteral("a.example")}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Standard output stays JSON for scripts; the line saying why the suite is missing goes to stderr.
    QJsonParseError error{};
    // Parsing the entire output also catches stray text, because anything after the closing brace
    // is a parse error.
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    // A missing key gives an undefined value and not a crash, so a changed structure shows up as a
    // failed comparison.
    EXPECT_EQ(document.object().value(QStringLiteral("subtitle")).toObject().value(QStringLiteral("text")),
              QStringLiteral("10000 steps to unlock. You've got this!"));
    EXPECT_TRUE(run.err.contains("[Defaults] Could not create the directory")) << run.err.toStdString();
    // The shield must not have replaced the file with a directory to get its way.
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST(ShieldHost, CommandLinesItDoesNotKnowGetOneLineAndExit2)
{
    struct Case
    {
        QStringList arguments;
        QString problem;
    };
    // Each problem is matched as the start of the line after the program name, and the pointer to
    // --help must follow it. That is why the last entry can stop in the middle of the list of
    // categories and needs no change when later ones are added.
    const Case cases[] = {
        {{}, "give --application, --category or --web-domain"},
        {{"--print"}, "give --application, --category or --web-domain"},
        {{"--application"}, "--application needs a value"},
        {{"--application", "A", "--web-domain", "b.example"}, "give either --application or --web-domain, not both"},
        {{"--print", "--application", "A", "--colour"}, "unknown option --colour"},
        {{"--application", "A", "--appearance", "sepia"}, "--appearance must be light or dark, not \"sepia\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--category", "NoSuchCategory", "--print"}, "no category \"NoSuchCategory\" (one of AudioVideo, Audio, "},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(test::isUsageError(runShield(c.arguments), QStringLiteral("vexlo-shield"), c.problem))
            << c.arguments.join(QLatin1Char(' ')).toStdString();

    // Both spellings must give the same help on standard output with exit status 0, unlike the
    // usage errors above.
    for (const char* option : {"--help", "-h"}) {
        const ProcessResult help = runShield({QString::fromLatin1(option)});
        EXPECT_TRUE(test::isHelp(help, QStringLiteral("Usage: vexlo-shield"))) << option;
        // --print draws nothing without an item: the help says that one is needed.
        EXPECT_TRUE(
            help.out.contains("Usage: vexlo-shield [--print] [--appearance light|dark] [--cover-window ID] ITEM"))
            << option;
    }
}
