/*
 * Draws many notifications from the catalogue with a seeded generator and checks the sets of
 * titles and bodies that come out. The wording is picked at random, so the tests look at how many
 * distinct strings appear and whether chosen ones are among them. Workout texts are built from one
 * sample workout, and their distances follow the global unit setting, which has to be right before
 * the draws. The small text helpers need no draws and are checked directly.
 */
#include "app/notifications/NotificationMessageCatalogue.h"
#include "app/settings/Settings.h"

#include <QSet>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::NotificationContexts;

namespace {

// The defaults show truncation, rounding and unit conversion in the texts: 1805 s reads 30m 5s,
// 5234 m reads 5.23 km or 3.25 mi, and 250.4 kcal reads 250.
WorkoutData workoutOf(const char* type, double seconds = 1805, double metres = 5234, double kcal = 250.4)
{
    WorkoutData w;
    w.id = QUuid::createUuid();
    w.workoutType = QString::fromUtf8(type);
    w.duration = seconds;
    w.distance = metres;
    w.activeEngery = kcal;
    return w;
}

/// Every title and body the catalogue gives for `context` over many draws.
std::pair<QSet<QString>, QSet<QString>> draws(const NotificationContext& context, int count = 600)
{
    // A fixed seed gives the same sequence on every run, so a missing string is a repeatable
    // failure. If six texts are equally likely, the chance that one stays out of 600 draws is
    // (5/6)^600, practically zero.
    QRandomGenerator random(42);
    QSet<QString> titles, bodies;
    for (int i = 0; i < count; ++i) {
        const auto n = defaultContent(context, random);
        titles.insert(n.title);
        bodies.insert(n.body);
    }
    return {titles, bodies};
}

} // namespace

TEST(NotificationMessageCatalogue, GoalBodiesDependOnWhetherTheGoalWasPassed)
{
    // Steps equal to the goal count as reached, not exceeded. One step more, 10001 of 10000,
    // brings bodies that name the surplus, 10001 - 10000 = 1.
    const auto [titles, reached] = draws(GoalAchievement{10000, 10000, 0});
    EXPECT_EQ(titles.size(), 6);
    EXPECT_TRUE(titles.contains(QStringLiteral("🎯 Goal Crushed!")));
    EXPECT_EQ(reached.size(), 6);
    EXPECT_TRUE(reached.contains(QStringLiteral("Perfect! Your 10000 step goal is complete. Well done!")));
    const auto exceeded = draws(GoalAchievement{10001, 10000, 0}).second;
    EXPECT_EQ(exceeded.size(), 6);
    EXPECT_TRUE(exceeded.contains(QStringLiteral("You've walked 10001 steps today - that's 1 step beyond your goal!")));
}

TEST(NotificationMessageCatalogue, ACountOfOneStepIsSingular)
{
    struct Case
    {
        const char* name;
        NotificationContext context;
    };
    // Both contexts have a difference of exactly one: 10001 - 10000 past the goal, and 10000 -
    // 9999 still to go, which the milestone carries as its third value.
    const Case cases[] = {
        {"one step beyond the goal", GoalAchievement{10001, 10000, 0}},
        {"one step to go", Milestone{9999, 10000, 1, 99}},
    };
    for (const Case& c : cases) {
        const auto bodies = draws(c.context).second;
        // An empty set would let the loop below pass without checking a single body.
        EXPECT_FALSE(bodies.isEmpty()) << c.name;
        for (const QString& body : bodies) {
            // The space before the 1 matters: "10001 steps" contains "1 steps" and would fail
            // wrongly, but it does not contain " 1 steps".
            EXPECT_FALSE(body.contains(QStringLiteral(" 1 steps")) || body.contains(QStringLiteral(" 1 bonus steps")) ||
                         body.contains(QStringLiteral(" 1 extra steps")))
                << c.name << ": " << body.toStdString();
        }
    }
    // Two is the smallest surplus that takes the plural, so the same sentence is compared at 2
    // extra steps and at 1 extra step.
    const auto two = draws(GoalAchievement{10002, 10000, 0}).second;
    EXPECT_TRUE(
        two.contains(QStringLiteral("Fantastic! You crushed your goal with 10002 steps, adding 2 extra steps!")));
    const auto one = draws(GoalAchievement{10001, 10000, 0}).second;
    EXPECT_TRUE(
        one.contains(QStringLiteral("Fantastic! You crushed your goal with 10001 steps, adding 1 extra step!")));
    EXPECT_TRUE(one.contains(QStringLiteral("Amazing! 10001 steps completed - you went 1 step above and beyond!")));
    const auto almost = draws(Milestone{9999, 10000, 1, 99}).second;
    EXPECT_TRUE(almost.contains(
        QStringLiteral("Great momentum! You've reached 9999 steps, just 1 step away from your target!")));
}

TEST(NotificationMessageCatalogue, MilestoneNumbersArePlainDigits)
{
    // The values agree with each other: 10000 - 5000 leaves 5000 steps, and 5000 of 10000 is 50%.
    // Numbers have no thousands separator here, unlike in the reminder and unlock texts, which
    // write 10,000.
    const auto [titles, bodies] = draws(Milestone{5000, 10000, 5000, 50});
    EXPECT_EQ(titles.size(), 5);
    EXPECT_EQ(bodies.size(), 6);
    EXPECT_TRUE(
        bodies.contains(QStringLiteral("Awesome! 5000 steps completed - you're 50% of the way to your 10000 goal!")));
    EXPECT_TRUE(
        bodies.contains(QStringLiteral("You've walked 5000 steps today! Only 5000 more to reach your 10000 goal.")));
}

TEST(NotificationMessageCatalogue, WorkoutTitlesAndBodiesFollowTheKind)
{
    // The bodies read the global unit setting while they are built. Its default gives kilometres,
    // which the expected texts below rely on.
    Settings::unitSystem().reset();
    struct Case
    {
        const char* type;
        const char* aTitle;
        const char* aBody;
    };
    // The kind decides which figures a body uses: the yoga sample gives energy where the running
    // one gives distance. An unknown kind is not echoed back; "Made-up kind" appears as "other".
    for (const auto& c :
         {Case{"Running", "💨 Amazing Run!", "Awesome work! Your 30m 5s run covered 5.23 km."},
          Case{"Cycling", "💪 Cycling Star!", "Excellent! Your cycle session: 30m 5s, 5.23 km."},
          Case{"Yoga", "🌟 Finished!", "Awesome work! Your 30m 5s yoga burned 250 kcal."},
          Case{"Soccer", "👏 Nice Work!", "Well done! You finished a 5.23 km soccer in 30m 5s."},
          Case{"Made-up kind", "🎯 Achievement!", "Congratulations! 30m 5s of other complete - 250 kcal burned."}}) {
        const auto [titles, bodies] = draws(WorkoutCompletion{workoutOf(c.type)});
        EXPECT_EQ(titles.size(), 6) << c.type;
        EXPECT_EQ(bodies.size(), 6) << c.type;
        EXPECT_TRUE(titles.contains(QString::fromUtf8(c.aTitle))) << c.type;
        EXPECT_TRUE(bodies.contains(QString::fromUtf8(c.aBody))) << c.type;
    }
    // The run and ride titles keep their figures whole (joined by a zero-width joiner).
    EXPECT_TRUE(draws(WorkoutCompletion{workoutOf("Running")})
                    .first.contains(QString::fromUtf8("🏃\u200d♂️ Run Complete!")));
}

TEST(NotificationMessageCatalogue, InsertedTexts)
{
    using namespace NotificationTexts;
    // Fractions of a second are cut off, not rounded: 59.9 gives 59s, and 725.8 gives 12 * 60 + 5,
    // so 12m 5s. There is no hour unit, so 3600 stays 60m 0s. Negative and NaN input both read 0s.
    EXPECT_EQ(durationText(59.9), QStringLiteral("59s"));
    EXPECT_EQ(durationText(3600), QStringLiteral("60m 0s"));
    EXPECT_EQ(durationText(725.8), QStringLiteral("12m 5s"));
    EXPECT_EQ(durationText(-3), QStringLiteral("0s"));
    EXPECT_EQ(durationText(std::nan("")), QStringLiteral("0s"));
    EXPECT_EQ(distanceText(5234, UnitSystem::metric), QStringLiteral("5.23 km"));
    EXPECT_EQ(distanceText(5234, UnitSystem::imperial), QStringLiteral("3.25 mi"));
    // Energy goes to the nearest whole number, so 250.4 rounds down and 249.6 rounds up to the
    // same text.
    EXPECT_EQ(caloriesText(250.4), QStringLiteral("250 kcal"));
    EXPECT_EQ(caloriesText(249.6), QStringLiteral("250 kcal"));
    EXPECT_EQ(groupedInteger(10000), QStringLiteral("10,000"));
}

TEST(NotificationMessageCatalogue, ImperialDistancesInWorkoutBodies)
{
    // Must be written before the draws, because the distance is formatted during them. The reset
    // comes before the check, so the default is back for later tests even when the check fails.
    Settings::unitSystem().write(UnitSystem::imperial);
    const auto bodies = draws(WorkoutCompletion{workoutOf("Walking")}).second;
    Settings::unitSystem().reset();
    EXPECT_TRUE(bodies.contains(QStringLiteral("Awesome work! Your 30m 5s walk covered 3.25 mi.")));
}

TEST(NotificationMessageCatalogue, RemindersAndUnlockGroupTheirNumbers)
{
    // The slot selects the set of texts, and the goal of 10000 is written as 10,000. The strings
    // are plain UTF-8 here and are decoded in the loop.
    for (const auto& [slot, title, body] :
         {std::tuple{DailyReminderTimeSlot::morning, "☀️ Rise & Step!",
                     "Your 10,000-step goal awaits. A morning walk is a great head start!"},
          std::tuple{DailyReminderTimeSlot::afternoon, "💡 Quick Break?",
                     "A short afternoon walk can make a big difference. Keep it up!"},
          std::tuple{DailyReminderTimeSlot::evening, "🌙 Still Time Left",
                     "An evening walk is a great way to unwind and get closer to your 10,000-step goal."}}) {
        const auto [titles, bodies] = draws(DailyReminder{slot, 10000, 2});
        EXPECT_EQ(titles.size(), 6);
        EXPECT_EQ(bodies.size(), 6);
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title)));
        EXPECT_TRUE(bodies.contains(QString::fromUtf8(body)));
    }
    const auto [titles, bodies] = draws(AppUnlock{12345, 10000});
    // Comparing the whole set catches an added title as well as a missing one.
    EXPECT_EQ(titles, (QSet<QString>{QStringLiteral("Apps Unlocked!"), QStringLiteral("You Did It!"),
                                     QStringLiteral("Goal Reached!")}));
    EXPECT_TRUE(bodies.contains(QStringLiteral("12,345 steps reached! Blocked apps are now accessible. Keep it up!")));
}

TEST(NotificationMessageCatalogue, TitleAndBodyArePickedIndependently)
{
    // One generator runs through the whole loop, so every notification takes fresh numbers from
    // it. If a single index from 0 to 5 chose both parts, at most 6 pairs could appear;
    // independent picks reach all 5 * 6 = 30.
    QRandomGenerator random(3);
    QSet<QString> pairs;
    for (int i = 0; i < 2000; ++i) {
        const auto n = defaultContent(Milestone{5000, 10000, 5000, 50}, random);
        pairs.insert(n.title + u'|' + n.body);
    }
    EXPECT_EQ(pairs.size(), 5 * 6);
}
