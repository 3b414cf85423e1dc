/*
 * Checks the functions behind the goal screen with fixed inputs: the band a goal falls in, the
 * wheel's range, the distance text, and the points, ticks, labels and axis of the goal staircase.
 * They get what they need as arguments, the present moment and the calendar included, so the
 * results do not hang on the clock or on stored settings. The staircase cases share a fixture set
 * to an afternoon in March 2026, UTC, against which entries are today's, earlier or too old.
 */
#include "app/preferences/goals/GoalSetting.h"
#include "app/foundation/DayKey.h"
#include "app/preferences/goals/GoalStaircase.h"
#include "app/preferences/goals/GoalStaircaseModel.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::preferences;

namespace {

// The texts are pointers to string literals, which live as long as the program, so the parameter
// table can be copied freely.
struct BandCase
{
    qint64 goal;
    const char* symbol;
    const char* color;
    const char* title;
};

class GoalBandTest : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(GoalBandTest, TheGoalFallsInItsBand)
{
    const BandCase& c = GetParam();
    const GoalBand band = goalBand(c.goal);
    EXPECT_EQ(band.symbol, QString::fromLatin1(c.symbol));
    EXPECT_EQ(band.colorName, QString::fromLatin1(c.color));
    // Titles end in an emoji and need decoding as UTF-8; read as Latin-1, each of its bytes would
    // become a character of its own. Symbols and colours are plain ASCII.
    EXPECT_EQ(band.title, QString::fromUtf8(c.title));
}

// Many goals sit at a band's edge: 1000 and 2999 share the leaf, 3000 is already the bolt, and
// 9999 and 10000 fall in different bands. 20000 still earns the medal, while 20001 drops to the
// same band as 999, so that band catches goals on both sides of the range.
INSTANTIATE_TEST_SUITE_P(Bands, GoalBandTest,
                         ::testing::Values(BandCase{999, "figure.walk", "primary", "Keep Moving! 👟"},
                                           BandCase{1000, "leaf", "green", "Getting Started! 🌱"},
                                           BandCase{2999, "leaf", "green", "Getting Started! 🌱"},
                                           BandCase{3000, "bolt", "blue", "Building Momentum! 💪"},
                                           BandCase{7999, "star", "purple", "Good Daily Habit! ⭐"},
                                           BandCase{9999, "paperplane", "orange", "Active Lifestyle! 🚀"},
                                           BandCase{10000, "target", "yellow", "Excellent Goal! 🎯"},
                                           BandCase{15999, "trophy", "pink", "High Achiever! 🏆"},
                                           BandCase{20000, "medal", "red", "Athletic Performance! 🥇"},
                                           BandCase{20001, "figure.walk", "primary", "Keep Moving! 👟"}),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                             // GoogleTest requires names that are unique and made of letters and
                             // digits, so a goal may appear only once in the table above.
                             return "Goal" + std::to_string(info.param.goal);
                         });

// A plain test may share this name because the parameterised ones are registered under the prefix
// "Bands/".
TEST(GoalBandTest, DescriptionsFollowTheBand)
{
    EXPECT_EQ(goalBand(10000).description, QStringLiteral("The classic 10K+ goal - fantastic!"));
    EXPECT_EQ(goalBand(999).description, QStringLiteral("Every step counts towards better health"));
}

TEST(GoalRangeTest, ThirtyNineGoalsFromOneThousandToTwentyThousand)
{
    const QList<qint64> range = goalRange();
    // Both ends count: (20000 - 1000) / 500 + 1 = 39. Stopping here on a wrong size also protects
    // first() and last() from an empty list.
    ASSERT_EQ(range.size(), 39);
    EXPECT_EQ(range.first(), 1000);
    EXPECT_EQ(range.last(), 20000);
    for (qsizetype i = 1; i < range.size(); ++i)
        EXPECT_EQ(range.at(i) - range.at(i - 1), 500);
}

TEST(EstimatedDistanceTest, TwoDecimalsInTheUnitOfTheSystem)
{
    // At 0.00076 km a step, 10000 steps are 7.6 km, written "7.60" because both decimals are kept;
    // divided by 1.609344 that is 4.72 miles.
    struct Case
    {
        qint64 goal;
        UnitSystem system;
        const char* text;
    };
    for (const Case& c : {Case{10000, UnitSystem::metric, "7.60 km"}, Case{10000, UnitSystem::imperial, "4.72 miles"},
                          Case{1000, UnitSystem::metric, "0.76 km"}, Case{20000, UnitSystem::metric, "15.20 km"}}) {
        EXPECT_EQ(estimatedDistanceText(c.goal, 0.00076, c.system), QString::fromLatin1(c.text)) << c.goal;
    }
}

class GoalStaircaseTest : public ::testing::Test
{
protected:
    // Zone, locale and first weekday are spelled out so that the machine running the test has no
    // say in day boundaries or month names.
    CalendarSettings calendar{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(15, 30), QTimeZone::utc());
};

TEST_F(GoalStaircaseTest, AnEntryOfTodayIsOnePoint)
{
    // The entry already falls on the day of `now`, so no further point is added to carry it there.
    const QList<GoalStaircasePoint> points = goalStaircasePoints({{"2026-03-10", 8000}}, now, calendar);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first().goal, 8000);
}

TEST_F(GoalStaircaseTest, AnEarlierEntryIsCarriedToNow)
{
    const QList<GoalStaircasePoint> points = goalStaircasePoints({{"2026-02-01", 8000}}, now, calendar);
    ASSERT_EQ(points.size(), 2);
    EXPECT_EQ(points.at(1).date, QStringLiteral("2026-03-10"));
    EXPECT_EQ(points.at(1).goal, 8000);
    // The added point has today's key as its date but the exact moment, 15:30, as its display
    // date, so the line ends at the present and not at midnight.
    EXPECT_EQ(points.at(1).displayDate, now);
}

TEST_F(GoalStaircaseTest, OldAndUnreadableEntriesAreLeftOutButTheLastGoalIsCarried)
{
    const QList<GoalStaircasePoint> points = goalStaircasePoints(
        {{"2026-01-05", 9000}, {"0001-01-01", 10000}, {"2026-2-x", 7000}, {"2024-12-31", 6000}}, now, calendar);
    // Sorted: 0001-01-01, 2024-12-31, 2026-01-05, 2026-2-x (the last, unreadable, still carries its goal).
    ASSERT_EQ(points.size(), 2);
    // Of the four entries only this one becomes a point of its own. "2026-2-x" sorts after it as
    // text because '2' follows '0', and so its 7000 is the goal carried to today.
    EXPECT_EQ(points.at(0).date, QStringLiteral("2026-01-05"));
    EXPECT_EQ(points.at(1).goal, 7000);
}

TEST_F(GoalStaircaseTest, EntriesStoredOutOfOrderAreDrawnInDateOrder)
{
    const QList<GoalStaircasePoint> points =
        goalStaircasePoints({{"2026-03-01", 12000}, {"2026-01-01", 8000}}, now, calendar);
    // Two entries and the point carried to now make three. The 12000 of March is stored first but
    // is the later one, so it is the goal that repeats.
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(0).goal, 8000);
    EXPECT_EQ(points.at(1).goal, 12000);
    EXPECT_EQ(points.at(2).goal, 12000);
}

TEST(GoalStaircaseTicksTest, FiveDatesAtMost)
{
    EXPECT_TRUE(goalStaircaseTickIndices(0).isEmpty());
    EXPECT_EQ(goalStaircaseTickIndices(1), QList<int>({0}));
    EXPECT_EQ(goalStaircaseTickIndices(5), QList<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(goalStaircaseTickIndices(9), QList<int>({0, 2, 4, 6, 8}));
    // Five ticks are spread evenly from the first index to the last and rounded: for 8 points the
    // spacing is 7 / 4 = 1.75, giving 0, 1.75, 3.5, 5.25 and 7, hence 0, 2, 4, 5, 7. With 9 points
    // the spacing is exactly 2.
    EXPECT_EQ(goalStaircaseTickIndices(8), QList<int>({0, 2, 4, 5, 7}));
}

TEST(GoalAxisLabelTest, ThousandsAreKs)
{
    EXPECT_EQ(goalAxisLabel(999), QStringLiteral("999"));
    EXPECT_EQ(goalAxisLabel(1000), QStringLiteral("1K"));
    // 7500 / 1000 keeps its half, whereas whole thousands show no decimal, as in "1K".
    EXPECT_EQ(goalAxisLabel(7500), QStringLiteral("7.5K"));
    EXPECT_EQ(goalAxisLabel(12500), QStringLiteral("12.5K"));
}

TEST_F(GoalStaircaseTest, DatesOfAnotherYearCarryTheYear)
{
    // `now` lies in 2026, so a date of that year needs no year; one from 2025 gets its last two
    // digits.
    EXPECT_EQ(goalDateLabel(QDateTime(QDate(2026, 3, 4), QTime(0, 0), QTimeZone::utc()), now, calendar),
              QStringLiteral("Mar 4"));
    EXPECT_EQ(goalDateLabel(QDateTime(QDate(2025, 12, 30), QTime(0, 0), QTimeZone::utc()), now, calendar),
              QStringLiteral("Dec 30, 25"));
}

TEST(GoalAxisTest, TheTopLeavesRoomAboveTheHighestGoal)
{
    // The list reaches past the wheel at both ends, with 500 below its lowest goal and 50000 above
    // its highest, so the axis must also cope with goals it does not offer.
    for (const qint64 goal : {500, 1000, 7500, 10000, 12500, 20000, 50000}) {
        const GoalAxis axis = goalAxis(goal);
        EXPECT_GE(axis.top, goal) << goal;
        EXPECT_EQ(axis.top, axis.step * 4) << goal;
        // Keeps the axis from dwarfing the line: 10000 needs a top under 30000. Small goals are
        // measured as if they were 1000, so 500 allows anything under 3000.
        EXPECT_LT(axis.top, std::max<qint64>(goal, 1000) * 3) << goal;
    }
}

} // namespace
