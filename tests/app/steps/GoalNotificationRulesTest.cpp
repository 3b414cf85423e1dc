#include "app/steps/GoalNotificationRules.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using GoalNotificationRules::DayMark;
using GoalNotificationRules::Decision;
using test::at;

namespace {

struct Case
{
    const char* name;
    qint64 steps;
    qint64 goal;
    DayMark mark;
    Decision expected;
};

// Moments in the test calendar, taken when a test runs (after the calendar is pinned).
QDateTime now()
{
    return at(2025, 6, 18, 15, 30);
}

QDateTime earlierToday()
{
    return at(2025, 6, 18, 8);
}

QDateTime yesterday()
{
    return at(2025, 6, 17, 21);
}

} // namespace

TEST(GoalNotificationRules, GoalReachedOnceADay)
{
    const Case cases[] = {
        {"below the goal", 9999, 10000, {}, {false, false}},
        {"at the goal", 10000, 10000, {}, {false, true}},
        {"above the goal, sent today", 12000, 10000, {earlierToday(), earlierToday()}, {false, false}},
        {"checked today, never sent", 12000, 10000, {earlierToday(), std::nullopt}, {false, true}},
        {"sent yesterday: a new day", 12000, 10000, {yesterday(), yesterday()}, {true, true}},
        {"a new day below the goal", 500, 10000, {yesterday(), yesterday()}, {true, false}},
        {"sent today but checked yesterday", 12000, 10000, {yesterday(), earlierToday()}, {true, true}},
    };
    const DayCalendar calendar = DayCalendar::current();
    for (const Case& c : cases)
        EXPECT_EQ(GoalNotificationRules::goalReached(c.steps, c.goal, false, c.mark, now(), calendar), c.expected)
            << c.name;
}

TEST(GoalNotificationRules, ARestDayPostsNothingAndKeepsTheMark)
{
    const DayCalendar calendar = DayCalendar::current();
    EXPECT_EQ(GoalNotificationRules::goalReached(12000, 10000, true, {yesterday(), yesterday()}, now(), calendar),
              (Decision{false, false}));
    EXPECT_EQ(GoalNotificationRules::goalReached(12000, 10000, true, {}, now(), calendar), (Decision{false, false}));
}

TEST(GoalNotificationRules, HalfwayOnceADayWhileTheGoalIsAhead)
{
    const Case cases[] = {
        {"below half", 4999, 10000, {}, {false, false}},
        {"at half", 5000, 10000, {}, {false, true}},
        {"just below the goal", 9999, 10000, {}, {false, true}},
        {"at the goal", 10000, 10000, {}, {false, false}},
        {"half of an odd goal rounds down", 4999, 9999, {}, {false, true}},
        {"sent today", 6000, 10000, {earlierToday(), earlierToday()}, {false, false}},
        {"sent yesterday: a new day", 6000, 10000, {yesterday(), yesterday()}, {true, true}},
        {"a new day above the goal", 12000, 10000, {yesterday(), yesterday()}, {true, false}},
    };
    const DayCalendar calendar = DayCalendar::current();
    for (const Case& c : cases)
        EXPECT_EQ(GoalNotificationRules::halfway(c.steps, c.goal, c.mark, now(), calendar), c.expected) << c.name;
}

TEST(GoalNotificationRules, TheDayIsTheCalendarsDay)
{
    // 23:30 UTC on the 17th is already the 18th in Berlin.
    const QDateTime lateUtc(QDate(2025, 6, 17), QTime(23, 30), QTimeZone::utc());
    const QDateTime morningUtc(QDate(2025, 6, 18), QTime(7, 0), QTimeZone::utc());
    const DayMark mark{lateUtc, lateUtc};
    EXPECT_EQ(GoalNotificationRules::goalReached(12000, 10000, false, mark, morningUtc,
                                                 DayCalendar(QTimeZone("Europe/Berlin"))),
              (Decision{false, false}));
    EXPECT_EQ(GoalNotificationRules::goalReached(12000, 10000, false, mark, morningUtc, DayCalendar(QTimeZone::utc())),
              (Decision{true, true}));
}
