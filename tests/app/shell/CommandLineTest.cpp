// `vexlo` as a script starts it: --help and the command lines it refuses answer before any window opens.
#include "tests/support/CommandLineChecks.h"

#include <gtest/gtest.h>

using namespace vexlo;

namespace {

test::ProcessResult runVexlo(const QStringList& arguments)
{
    // VEXLO_PROGRAM is a string literal supplied by the build, so the tests start the real program
    // as a separate process and judge it from outside.
    return test::run(QStringLiteral(VEXLO_PROGRAM), arguments, 20000);
}

} // namespace

TEST(VexloCommandLine, HelpListsTheQuickActionTypesAndSucceeds)
{
    for (const char* option : {"--help", "-h"}) {
        const auto result = runVexlo({QString::fromLatin1(option)});
        EXPECT_TRUE(test::isHelp(result, QStringLiteral("Usage: vexlo [OPTIONS] [LINK]"))) << option;
        EXPECT_TRUE(result.out.contains(QStringLiteral("--quick-action TYPE"))) << option;
        EXPECT_TRUE(result.out.contains(QStringLiteral("com.korvanel.Vexlo.sendFeedback"))) << option;
    }
}

TEST(VexloCommandLine, RefusesWhatItCannotTakeInOneLine)
{
    struct Case
    {
        QStringList arguments;
        QString problem;
    };
    // A value may follow its option after an equals sign or as the next argument. Quick action
    // types must be given in full, so the short "sendFeedback" is refused although the long form
    // ending in it is listed by --help. In the last row the problem with the number of days comes
    // before the unknown option, though the arguments were given the other way round, so the order
    // of problems is not that of the command line.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"--quick-action=com.korvanel.Vexlo.other"}, "unknown quick action \"com.korvanel.Vexlo.other\""},
        {{"--quick-action", "sendFeedback"}, "unknown quick action \"sendFeedback\""},
        {{"--quick-action"}, "--quick-action needs a value"},
        {{"a://x", "b://y"}, "give at most one link"},
        // Every problem of one command line is on the same line.
        {{"--frobnicate", "--health-history-days", "zero"},
         "--health-history-days needs a number of days from 1 to 3650, not \"zero\"; unknown option: --frobnicate"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(test::isUsageError(runVexlo(c.arguments), QStringLiteral("vexlo"), c.problem))
            << c.arguments.join(u' ').toStdString();
}
