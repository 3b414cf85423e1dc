// vexlo-watch as a person runs it: its help, its answers to a command line it does not take, a command with no
// watch running, and one watch a data directory.
#include "tests/platform/watch/WatchToolProcess.h"
#include "tests/support/ProcessRun.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

const QString tool = QStringLiteral(VEXLO_WATCH_PATH);

TEST(WatchToolTest, HelpNamesEveryCommand)
{
    const auto result = test::run(tool, {QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* command : {"request-initial-data", "workout-active on|off", "unreachable", "reachable"})
        EXPECT_TRUE(result.out.contains(QLatin1String(command))) << command;
}

TEST(WatchToolTest, CommandLinesItDoesNotTakeAreUsageErrors)
{
    const QList<QStringList> cases{
        {QStringLiteral("bogus")},
        {QStringLiteral("workout-active")},
        {QStringLiteral("workout-active"), QStringLiteral("maybe")},
        {QStringLiteral("reachable"), QStringLiteral("now")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const auto result = test::run(tool, arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("vexlo-watch: "))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("see vexlo-watch --help")));
    }
}

TEST(WatchToolTest, ACommandWithoutARunningWatchSaysSo)
{
    test::ScopedDataDirectory data;
    const auto result = test::run(tool, {QStringLiteral("request-initial-data")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("no vexlo-watch runs"))) << result.err.toStdString();
}

TEST(WatchToolTest, OneWatchADataDirectoryAndItsCommandsNeedAPhone)
{
    test::ScopedDataDirectory data;
    test::WatchToolProcess watch;
    ASSERT_TRUE(watch.start());
    const auto second = test::run(tool, {}, 10000);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("another vexlo-watch runs"))) << second.err.toStdString();

    const auto request = test::run(tool, {QStringLiteral("request-initial-data")});
    EXPECT_EQ(request.exitCode, 1);
    EXPECT_EQ(request.err, QStringLiteral("vexlo-watch: no phone is connected\n"));
    const auto flag = test::run(tool, {QStringLiteral("workout-active"), QStringLiteral("on")});
    EXPECT_EQ(flag.exitCode, 0);
    EXPECT_EQ(flag.out, QStringLiteral("application context {watchWorkoutActive=true} goes to the phone when it "
                                       "connects\n"));
}

} // namespace
