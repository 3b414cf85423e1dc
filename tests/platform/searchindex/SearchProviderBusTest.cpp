// The provider as the desktop reaches it: D-Bus starts it from its service file at the first call on a private
// session bus, and gdbus asks both interfaces what GNOME Shell and KRunner would.
#include "SearchIndexFixture.h"
#include "tests/support/ProcessRun.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace vexlo::searchindex {
namespace {

const QString service = QStringLiteral("com.korvanel.Vexlo.SearchProvider");
const QString gnomePath = QStringLiteral("/com/korvanel/Vexlo/SearchProvider");
const QString runnerPath = QStringLiteral("/com/korvanel/Vexlo/Runner");
// Echoed after each command, so the output of one shell run can be cut back into one answer per
// command. An answer must not itself contain this text followed by a line break, or the pieces
// would no longer line up with the commands.
const QString separator = QStringLiteral("@@@");

// Wraps an argument in single quotes, inside which sh treats nothing as special but the quote
// itself. An inner quote closes the string, adds an escaped quote and opens it again, so ['run']
// becomes '['\''run'\'']'. An empty argument becomes '' and still reaches gdbus as an argument,
// which the KRunner calls below need for their empty last string.
QString shellQuoted(const QString& argument)
{
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

/// The result keys in gdbus's printed answer, in order.
QStringList keysIn(const QString& answer)
{
    // Matches a quoted string that starts with one of the two entity types and a slash, so titles,
    // dates and icon names in the same answer are passed over. The capture leaves out the quotes.
    static const QRegularExpression key(QStringLiteral("'((?:WorkoutEntity|TrodboardBoardEntity)/[^']*)'"));
    QStringList keys;
    for (auto it = key.globalMatch(answer); it.hasNext();) {
        const QString found = it.next().captured(1);
        // Drops a key only when it directly repeats the one before it. A key that comes back after
        // a different one stays in the list and so fails the comparison with the expected order.
        if (keys.isEmpty() || keys.last() != found)
            keys.append(found);
    }
    return keys;
}

// GoogleTest builds a new fixture object for each test, so the index and the file of opened links
// belong to one test alone.
class SearchProviderBus : public ::testing::Test
{
protected:
    vexlo::test::ProgramDataDirectory data;

    void SetUp() override
    {
        // The writer inside writeFixtureIndex is a local and is gone when it returns, before a bus
        // or a provider starts. If writing fails, the fatal assertion here keeps the test body
        // from running.
        ASSERT_TRUE(fixture::writeFixtureIndex(data.container() + QStringLiteral("/search-index.sqlite3")));
    }

    /// Runs each command (gdbus and its arguments) in turn on one private session bus; their outputs, in order.
    QStringList onOneBus(const QList<QStringList>& commands)
    {
        QStringList lines;
        for (const auto& command : commands) {
            QStringList quoted;
            for (const auto& argument : command)
                quoted.append(shellQuoted(argument));
            // Errors are folded into the same output, so a failed call shows its message in the
            // assertion text. The semicolon prints the separator even after a failure, which keeps
            // later answers at their own index.
            lines.append(quoted.join(QLatin1Char(' ')) + QStringLiteral(" 2>&1; echo ") + separator);
        }
        // One sh runs the whole script, so the commands share a single bus, which ends when the
        // script does. The environment passed here is inherited by that bus and by the programs
        // started from it, which is how they come to use this test's data directory.
        const auto result = vexlo::test::run(QStringLiteral("dbus-run-session"),
                                             {QStringLiteral("--config-file=") + QStringLiteral(VEXLO_TEST_BUS_CONFIG),
                                              QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                                              lines.join(QLatin1Char('\n'))},
                                             60000, data.environment());
        // The script's exit status is that of its last echo, so zero means that the bus and shell
        // ran, not that each gdbus call succeeded. Callers have to look at the answers themselves.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList outputs = result.out.split(separator + QLatin1Char('\n'));
        // Each answer ends with the separator and a line break, so the split leaves an empty piece
        // after the last one: two commands give three pieces.
        outputs.removeLast();
        EXPECT_EQ(outputs.size(), commands.size()) << result.out.toStdString();
        return outputs;
    }

    // Builds one gdbus command line for onOneBus. Arguments follow the method name in GVariant's
    // text form: ['run'] is an array with one string, while a plain string argument is given
    // without quotes.
    static QStringList call(const QString& path, const QString& method, const QStringList& arguments)
    {
        return QStringList{QStringLiteral("gdbus"),
                           QStringLiteral("call"),
                           QStringLiteral("--session"),
                           QStringLiteral("--dest"),
                           service,
                           QStringLiteral("--object-path"),
                           path,
                           QStringLiteral("--method"),
                           method} +
               arguments;
    }
};

TEST_F(SearchProviderBus, BothInterfacesAreOfferedWithTheirDocumentedSignatures)
{
    const QStringList out =
        onOneBus({{QStringLiteral("gdbus"), QStringLiteral("introspect"), QStringLiteral("--session"),
                   QStringLiteral("--dest"), service, QStringLiteral("--object-path"), gnomePath},
                  {QStringLiteral("gdbus"), QStringLiteral("introspect"), QStringLiteral("--session"),
                   QStringLiteral("--dest"), service, QStringLiteral("--object-path"), runnerPath}});
    // onOneBus reports a wrong count without stopping the test, so the size is asserted here
    // before the answers are indexed.
    ASSERT_EQ(out.size(), 2);
    const QString& gnome = out[0];
    EXPECT_TRUE(gnome.contains(QStringLiteral("interface org.gnome.Shell.SearchProvider2"))) << gnome.toStdString();
    // The patterns fix the order, direction and D-Bus type of the arguments but accept any
    // argument name, and \s also matches the line breaks gdbus puts between arguments.
    const QRegularExpression gnomeMethods[] = {
        QRegularExpression(QStringLiteral(R"(GetInitialResultSet\(in\s+as \w+,\s*out as \w+\))")),
        QRegularExpression(QStringLiteral(R"(GetSubsearchResultSet\(in\s+as \w+,\s*in\s+as \w+,\s*out as \w+\))")),
        QRegularExpression(QStringLiteral(R"(GetResultMetas\(in\s+as \w+,\s*out aa\{sv\} \w+\))")),
        QRegularExpression(QStringLiteral(R"(ActivateResult\(in\s+s \w+,\s*in\s+as \w+,\s*in\s+u \w+\))")),
        QRegularExpression(QStringLiteral(R"(LaunchSearch\(in\s+as \w+,\s*in\s+u \w+\))")),
    };
    for (const auto& method : gnomeMethods)
        EXPECT_TRUE(method.match(gnome).hasMatch()) << method.pattern().toStdString() << "\n" << gnome.toStdString();

    const QString& runner = out[1];
    EXPECT_TRUE(runner.contains(QStringLiteral("interface org.kde.krunner1"))) << runner.toStdString();
    const QRegularExpression runnerMethods[] = {
        QRegularExpression(QStringLiteral(R"(Match\(in\s+s \w+,\s*out a\(sssida\{sv\}\) \w+\))")),
        QRegularExpression(QStringLiteral(R"(Actions\(out a\(sss\) \w+\))")),
        QRegularExpression(QStringLiteral(R"(Run\(in\s+s \w+,\s*in\s+s \w+\))")),
        QRegularExpression(QStringLiteral(R"(Teardown\(\))")),
    };
    for (const auto& method : runnerMethods)
        EXPECT_TRUE(method.match(runner).hasMatch()) << method.pattern().toStdString() << "\n" << runner.toStdString();
}

TEST_F(SearchProviderBus, GnomeShellAndKRunnerGetTheSameHitsAndOpenTheChosenOneInTheApp)
{
    // A result key is the entity type, a slash and the identifier, the same form that keysIn picks
    // out of an answer.
    const QString newer = QStringLiteral("WorkoutEntity/") + fixture::runNewer();
    // The order of the calls fixes the indexes used below: 0 to 2 are searches, 3 asks for the
    // details of a hit, and 4 to 6 open a run, a board and the rogue board.
    const QStringList out = onOneBus({
        call(gnomePath, QStringLiteral("org.gnome.Shell.SearchProvider2.GetInitialResultSet"),
             {QStringLiteral("['run']")}),
        call(runnerPath, QStringLiteral("org.kde.krunner1.Match"), {QStringLiteral("run")}),
        call(gnomePath, QStringLiteral("org.gnome.Shell.SearchProvider2.GetSubsearchResultSet"),
             {QStringLiteral("['%1']").arg(newer), QStringLiteral("['run', 'indoor']")}),
        call(gnomePath, QStringLiteral("org.gnome.Shell.SearchProvider2.GetResultMetas"),
             {QStringLiteral("['%1']").arg(newer)}),
        call(gnomePath, QStringLiteral("org.gnome.Shell.SearchProvider2.ActivateResult"),
             {newer, QStringLiteral("['run']"), QStringLiteral("0")}),
        call(runnerPath, QStringLiteral("org.kde.krunner1.Run"),
             {QStringLiteral("TrodboardBoardEntity/world"), QString()}),
        call(runnerPath, QStringLiteral("org.kde.krunner1.Run"),
             {QStringLiteral("TrodboardBoardEntity/group:rogue"), QString()}),
    });
    ASSERT_EQ(out.size(), 7);
    // Three of the five entries hold a word that starts with "run": the rogue board through
    // "runners", and the two runs. The walk and the World board must be absent. The run of 2
    // January comes before that of 1 January.
    const QStringList expected{QStringLiteral("TrodboardBoardEntity/group:rogue"), newer,
                               QStringLiteral("WorkoutEntity/") + fixture::runOlder()};
    EXPECT_EQ(keysIn(out[0]), expected) << out[0].toStdString();
    EXPECT_EQ(keysIn(out[1]), expected) << out[1].toStdString();
    // The subtext is the entry's subtitle, which the fixture formats from the newer run's start
    // date.
    EXPECT_TRUE(out[1].contains(QStringLiteral("'subtext': <'Jan 2, 2027'>"))) << out[1].toStdString();
    // The narrower search adds "indoor", which occurs in the newer run's text and not in the older
    // one's.
    EXPECT_EQ(keysIn(out[2]), QStringList{newer}) << out[2].toStdString();
    EXPECT_TRUE(out[3].contains(QStringLiteral("'name': <'Run'>"))) << out[3].toStdString();
    EXPECT_TRUE(out[3].contains(QStringLiteral("'gicon': <'vexlo'>"))) << out[3].toStdString();
    // Empty parentheses are how gdbus prints a successful reply without values; an error would put
    // its message here instead.
    EXPECT_EQ(out[4].trimmed(), QStringLiteral("()"));

    // The opened links arrive from programs started on their own; the rogue board's link is never handed on.
    QFile opened(data.root() + QStringLiteral("/opened.txt"));
    // Three entries were opened but two links are expected, because the rogue board's stored link
    // is not one of the app's own.
    const QStringList expectedLinks{QStringLiteral("vexlo://open?screen=WORKOUT_DETAIL&workoutId=") +
                                        fixture::runNewer(),
                                    QStringLiteral("vexlo://open?screen=TRODBOARD&board=world")};
    QStringList links;
    // Looks every 50 ms for up to 10 seconds. The file may not exist yet, so a failed open just
    // means another round.
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (opened.open(QIODevice::ReadOnly)) {
            links = QString::fromUtf8(opened.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            opened.close();
            if (links.size() >= expectedLinks.size())
                break;
        }
    }
    // The loop stops as soon as two links are there. This pause gives a third, unwanted one time
    // to arrive, and the file is then read again from its start.
    QThread::msleep(200);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    links = QString::fromUtf8(opened.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The links are written by separate programs whose order is not fixed, so both lists are
    // sorted before they are compared.
    links.sort();
    QStringList sortedExpected = expectedLinks;
    sortedExpected.sort();
    EXPECT_EQ(links, sortedExpected);
}

// Runs the program straight from its path instead of through a bus. Help goes to standard output
// with exit code 0; an unknown argument is named on standard error with exit code 2.
TEST_F(SearchProviderBus, TheProgramAnswersItsHelpAndRefusesUnknownArguments)
{
    const auto help = vexlo::test::run(QStringLiteral(VEXLO_SEARCH_PROVIDER), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("org.gnome.Shell.SearchProvider2")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("org.kde.krunner1")));
    const auto wrong = vexlo::test::run(QStringLiteral(VEXLO_SEARCH_PROVIDER), {QStringLiteral("--frobnicate")});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("unknown argument: --frobnicate")));
}

} // namespace
} // namespace vexlo::searchindex
