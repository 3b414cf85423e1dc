/*
 * Feeds argument lists to ShellOptions::parse and checks the plain result it returns: flags,
 * values, one link, search terms and a list of errors. No app is started, so each test is a call
 * and a comparison. Bad input ends up in the errors list, which is why several tests look at it
 * before the values. Options with a value are tried both as two arguments and as one joined by an
 * equals sign. The first entry of each list is the program name and is not taken as a link.
 */
#include "app/shell/launch/ShellOptions.h"
#include "tests/app/shell/ShellTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vexlo;

TEST(ShellOptions, ReadsEveryOptionAndOneLink)
{
    QTemporaryDir dir;
    const QString nmea = dir.filePath(QStringLiteral("walk.nmea"));
    QFile file(nmea);
    // The file has to exist, because a path that cannot be read is reported as an error; an empty
    // one is enough.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // All in one call, so that no option swallows its neighbour: the two with a separate value
    // take exactly one argument more, and the last argument, which has no dashes, becomes the
    // link.
    const auto options =
        ShellOptions::parse({"vexlo", "--self-test", "--exit-after-first-frame", "--location-nmea", nmea,
                             "--health-history-days", "30", "--no-simulated-device", "--deny-health-access",
                             "--quick-action=com.korvanel.Vexlo.sendFeedback", "vexlo://open?screen=workout"});
    EXPECT_TRUE(options.errors.isEmpty()) << options.errors.join(u'\n').toStdString();
    EXPECT_TRUE(options.selfTest);
    EXPECT_TRUE(options.exitAfterFirstFrame);
    EXPECT_EQ(options.locationNmeaFile, nmea);
    EXPECT_EQ(options.health.historyDays, 30);
    // The option is a negative and the field a positive, so giving --no-simulated-device must
    // leave false here.
    EXPECT_FALSE(options.health.enabled);
    EXPECT_TRUE(options.health.denyHealthAccess);
    EXPECT_EQ(options.quickAction, QStringLiteral("com.korvanel.Vexlo.sendFeedback"));
    EXPECT_EQ(options.link, QByteArray("vexlo://open?screen=workout"));
}

// A dump implies the exit: the first list asks for the dump alone and still gets
// exitAfterFirstFrame, and the second names both without a conflict.
TEST(ShellOptions, ADumpOfTheFirstFrameQuitsOnceWritten)
{
    for (const QStringList& arguments :
         {QStringList{"vexlo", "--dump-first-frame", "/tmp/copy"},
          QStringList{"vexlo", "--exit-after-first-frame", "--dump-first-frame=/tmp/copy"}}) {
        const auto options = ShellOptions::parse(arguments);
        EXPECT_TRUE(options.errors.isEmpty()) << options.errors.join(u'\n').toStdString();
        EXPECT_EQ(options.firstFrameDumpDirectory, QStringLiteral("/tmp/copy"));
        EXPECT_TRUE(options.exitAfterFirstFrame);
    }
    // Nothing is implied the other way round: leaving after the first frame asks for no dump.
    EXPECT_TRUE(ShellOptions::parse({"vexlo", "--exit-after-first-frame"}).firstFrameDumpDirectory.isEmpty());
    // A missing directory is told once.
    EXPECT_EQ(ShellOptions::parse({"vexlo", "--dump-first-frame"}).errors,
              QStringList{QStringLiteral("--dump-first-frame needs a value")});
}

TEST(ShellOptions, ReportsWhatItCannotTake)
{
    struct Case
    {
        QStringList arguments;
        QString error; // "" when the arguments are fine
    };
    // Different mistakes get different texts. An option at the end of the list needs a value,
    // while an empty value counts as given but unfit, so --dump-first-frame and
    // --dump-first-frame= are told apart. The place of the word search matters too: after a link
    // it is no longer the command but a second link.
    const QList<Case> cases{
        {{"vexlo"}, ""},
        {{"vexlo", "--help"}, ""},
        {{"vexlo", "--", "-not-an-option"}, ""},
        {{"vexlo", "--frobnicate"}, "unknown option: --frobnicate"},
        {{"vexlo", "a://x", "b://y"}, "give at most one link"},
        {{"vexlo", "--location-nmea"}, "--location-nmea needs a value"},
        {{"vexlo", "--location-nmea", "/no/such/file.nmea"}, "--location-nmea: cannot read /no/such/file.nmea"},
        {{"vexlo", "--quick-action"}, "--quick-action needs a value"},
        {{"vexlo", "--dump-first-frame"}, "--dump-first-frame needs a value"},
        {{"vexlo", "--dump-first-frame="}, "--dump-first-frame needs a directory"},
        {{"vexlo", "--dump-first-frame", ""}, "--dump-first-frame needs a directory"},
        {{"vexlo", "--quick-action=com.korvanel.Vexlo.other"}, "unknown quick action \"com.korvanel.Vexlo.other\""},
        {{"vexlo", "--quick-action", ""}, "unknown quick action \"\""},
        {{"vexlo", "--health-history-days", "zero"}, "--health-history-days needs a number of days"},
        {{"vexlo", "--workout-intent", "pause"}, ""},
        {{"vexlo", "--workout-intent"}, "--workout-intent needs a value"},
        {{"vexlo", "--workout-intent=stop"}, "unknown workout intent \"stop\" (pause, resume or end)"},
        {{"vexlo", "--workout-intent", "end", "vexlo://open?screen=WORKOUT"},
         "--workout-intent takes no link or quick action"},
        {{"vexlo", "search", "run"}, ""},
        {{"vexlo", "vexlo://open?screen=WORKOUT", "search"}, "give at most one link"},
        {{"vexlo", "--quick-action=com.korvanel.Vexlo.sendFeedback", "search", "run"},
         "search takes no link, quick action or workout intent"},
        {{"vexlo", "--self-test-rounds"}, "--self-test-rounds needs a value"},
        {{"vexlo", "--self-test-rounds", "0"}, "--self-test-rounds needs a number of rounds from 1 to 1000"},
        {{"vexlo", "--self-test-rounds=ten"}, "--self-test-rounds needs a number of rounds from 1 to 1000"},
        {{"vexlo", "--self-test-rounds", "1001"}, "--self-test-rounds needs a number of rounds from 1 to 1000"},
    };
    for (const auto& c : cases) {
        const auto options = ShellOptions::parse(c.arguments);
        // Only the start of the first error is compared, so parse may add detail or further
        // errors. Cases without an error need a branch of their own, because startsWith accepts an
        // empty text for whatever message there is.
        if (c.error.isEmpty())
            EXPECT_TRUE(options.errors.isEmpty()) << c.arguments.join(u' ').toStdString();
        else
            EXPECT_TRUE(!options.errors.isEmpty() && options.errors.first().startsWith(c.error))
                << c.arguments.join(u' ').toStdString() << ": " << options.errors.join(u';').toStdString();
    }
    // After -- a leading dash no longer makes an option, so the text becomes the link. parse does
    // not judge whether it looks like one.
    EXPECT_EQ(ShellOptions::parse({"vexlo", "--", "-not-an-option"}).link, QByteArray("-not-an-option"));
}

TEST(ShellOptions, ReadsTheSelfTestRounds)
{
    // Both ends of the allowed range, 1 and 1000, and then 0 for an option that was not given.
    // Zero is free for that meaning because a 0 on the command line is refused.
    const std::pair<QStringList, int> cases[] = {
        {{"vexlo", "--self-test-rounds", "10"}, 10},
        {{"vexlo", "--self-test-rounds=1"}, 1},
        {{"vexlo", "--self-test-rounds", "1000"}, 1000},
        {{"vexlo", "--self-test"}, 0},
        {{"vexlo"}, 0},
    };
    for (const auto& [arguments, rounds] : cases) {
        const auto options = ShellOptions::parse(arguments);
        EXPECT_TRUE(options.errors.isEmpty()) << arguments.join(u' ').toStdString();
        EXPECT_EQ(options.selfTestRounds, rounds) << arguments.join(u' ').toStdString();
        // The rounds walk the data directory they are given, not the fresh one of the self-test.
        EXPECT_EQ(options.selfTest, arguments.contains(QStringLiteral("--self-test")));
    }
}

TEST(ShellOptions, ReadsTheWorkoutIntent)
{
    const std::pair<const char*, intents::WorkoutIntent> cases[] = {
        {"pause", intents::WorkoutIntent::pause},
        {"resume", intents::WorkoutIntent::resume},
        {"end", intents::WorkoutIntent::end},
    };
    // Each word is given once as a separate argument and once joined by an equals sign, and both
    // must lead to the same intent.
    for (const auto& [name, intent] : cases) {
        EXPECT_EQ(ShellOptions::parse({"vexlo", "--workout-intent", name}).workoutIntent, intent) << name;
        EXPECT_EQ(
            ShellOptions::parse({"vexlo", QStringLiteral("--workout-intent=") + QLatin1String(name)}).workoutIntent,
            intent)
            << name;
    }
    // An absent intent is an empty optional, so it cannot be mistaken for one of the enum's
    // values.
    EXPECT_FALSE(ShellOptions::parse({"vexlo"}).workoutIntent.has_value());
}

TEST(ShellOptions, SearchTakesEveryLaterArgumentAsItsTerms)
{
    const struct
    {
        QStringList arguments;
        // nullopt means that no search was asked for, an empty list that search came without
        // terms.
        std::optional<QStringList> terms;
    } cases[] = {
        {{"vexlo", "search", "run"}, QStringList{"run"}},
        {{"vexlo", "search", "morning", "run"}, QStringList{"morning", "run"}},
        // After "search", what looks like an option or a link is text to search for.
        {{"vexlo", "search", "--self-test", "vexlo://x"}, QStringList{"--self-test", "vexlo://x"}},
        {{"vexlo", "search"}, QStringList{}},
        {{"vexlo", "--", "search"}, QStringList{}},
        {{"vexlo", "vexlo://open?screen=WORKOUT"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto options = ShellOptions::parse(c.arguments);
        EXPECT_EQ(options.searchTerms, c.terms) << c.arguments.join(u' ').toStdString();
        // This asks whether the optional holds a list, not whether the list has entries, so a bare
        // search is checked here too. The case with --self-test and a link among its terms is the
        // one that would set these fields by mistake.
        if (c.terms) {
            EXPECT_FALSE(options.help);
            EXPECT_FALSE(options.selfTest);
            EXPECT_FALSE(options.link.has_value());
        }
    }
    // Help is still help.
    for (const char* help : {"--help", "-h"}) {
        // Help is the exception among the later arguments: in its long and short form it is read
        // as an option and kept out of the terms.
        const auto options = ShellOptions::parse({"vexlo", "search", "run", help});
        EXPECT_TRUE(options.help) << help;
        EXPECT_EQ(options.searchTerms, QStringList{"run"}) << help;
    }
}

TEST(ShellOptions, UsageNamesEveryOption)
{
    // The text is searched for pieces and not compared whole, so its wording and layout are free
    // to change.
    const QString usage = ShellOptions::usage(QStringLiteral("vexlo"));
    // This list is kept by hand: a new option is checked only once its name is added here.
    for (const char* option : {"--self-test", "--self-test-rounds", "--exit-after-first-frame", "--dump-first-frame",
                               "--location-nmea", "--quick-action", "--health-history-days", "--no-simulated-device",
                               "--deny-health-access", "--help", "--workout-intent", "vexlo://open?screen=",
                               "/join/CODE", "com.korvanel.Vexlo.sendFeedback", "search TERM..."})
        EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
}
