// The step card stack's rules: where a swipe leafs to, which periods count as the future, where the layers stand
// and what a released swipe does; then the swipe state itself, from the first move to the delayed reset.
#include "app/home/cards/StepCountCardStack.h"
#include "app/settings/Settings.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/support/TemporarySettings.h"
#include "tests/support/TestPrinting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using namespace vexlo::StepCountSwipe;
using test::at;

namespace {

struct AdjacentCase
{
    const char* name;
    CalendarViewMode mode;
    const char* weekStartsOn;
    QDateTime date;
    int step;
    QDateTime expected;
};

TEST(StepCountSwipeRules, AdjacentPeriodsAreWholeDaysWeeksAndMonths)
{
    const AdjacentCase cases[] = {
        {"previous day", CalendarViewMode::daily, "Sunday", at(2025, 6, 18, 15), -1, at(2025, 6, 17, 15)},
        {"next day", CalendarViewMode::daily, "Sunday", at(2025, 6, 18, 15), 1, at(2025, 6, 19, 15)},
        {"next day across a year", CalendarViewMode::daily, "Sunday", at(2025, 12, 31, 9), 1, at(2026, 1, 1, 9)},
        // Wednesday 18 June 2025: its Sunday week starts on the 15th, its Monday week on the 16th.
        {"previous Sunday week", CalendarViewMode::weekly, "Sunday", at(2025, 6, 18, 15), -1, at(2025, 6, 8, 15)},
        {"next Sunday week", CalendarViewMode::weekly, "Sunday", at(2025, 6, 18, 15), 1, at(2025, 6, 22, 15)},
        {"next Monday week", CalendarViewMode::weekly, "Monday", at(2025, 6, 18, 15), 1, at(2025, 6, 23, 15)},
        {"any other text is Monday", CalendarViewMode::weekly, "Saturday", at(2025, 6, 18, 15), -1, at(2025, 6, 9, 15)},
        {"previous month starts at its first instant", CalendarViewMode::monthly, "Sunday", at(2025, 3, 31, 15), -1,
         at(2025, 2, 1, 0)},
        {"next month across a year", CalendarViewMode::monthly, "Sunday", at(2025, 12, 18, 15), 1, at(2026, 1, 1, 0)},
    };
    for (const AdjacentCase& c : cases)
        EXPECT_EQ(adjacentPeriod(c.mode, c.date, c.step, QString::fromLatin1(c.weekStartsOn)), c.expected) << c.name;
    EXPECT_FALSE(adjacentPeriod(CalendarViewMode::daily, QDateTime(), 1, QStringLiteral("Sunday")).isValid())
        << "no date stays no date";
}

struct FutureCase
{
    const char* name;
    CalendarViewMode mode;
    QDateTime date;
    bool future;
};

TEST(StepCountSwipeRules, TheFutureIsALaterDayWeekOrMonthThanNow)
{
    const QDateTime now = at(2025, 6, 18, 15); // a Wednesday
    const FutureCase cases[] = {
        {"later today", CalendarViewMode::daily, at(2025, 6, 18, 23, 59), false},
        {"tomorrow", CalendarViewMode::daily, at(2025, 6, 19, 0), true},
        {"yesterday", CalendarViewMode::daily, at(2025, 6, 17, 12), false},
        {"Saturday of this week", CalendarViewMode::weekly, at(2025, 6, 21, 12), false},
        {"Sunday of next week", CalendarViewMode::weekly, at(2025, 6, 22, 0), true},
        {"last week", CalendarViewMode::weekly, at(2025, 6, 14, 12), false},
        {"end of this month", CalendarViewMode::monthly, at(2025, 6, 30, 23), false},
        {"next month", CalendarViewMode::monthly, at(2025, 7, 1, 0), true},
        {"a later month of an earlier year", CalendarViewMode::monthly, at(2024, 12, 1), false},
        {"an earlier month of a later year", CalendarViewMode::monthly, at(2026, 1, 1), true},
    };
    for (const FutureCase& c : cases)
        EXPECT_EQ(isFuturePeriod(c.mode, c.date, now, QStringLiteral("Sunday")), c.future) << c.name;
    // A Monday week: Sunday the 22nd still belongs to the week of the 16th.
    EXPECT_FALSE(isFuturePeriod(CalendarViewMode::weekly, at(2025, 6, 22, 12), now, QStringLiteral("Monday")));
}

struct LayerCase
{
    const char* name;
    double dragOffset;
    double scale;
    double frontOpacity;
    double width;
    Layers expected;
};

TEST(StepCountSwipeRules, LayersFollowTheOffset)
{
    const LayerCase cases[] = {
        {"at rest", 0, 0.9, 1, 400, {0.9, 0, 0, 1, 400, 0}},
        {"towards the trailing edge", 40, 0.9, 1, 400, {0.92, 1, 40, 1, 440, 0}},
        {"towards the leading edge", -40, 0.9, 1, 400, {0.92, 0, 0, 0.98, 360, 1}},
        {"a future next card stays hidden", -40, 0.9, 0, 400, {0.92, 0, 0, 0.98, 360, 0}},
        {"the previous card never grows past full size", 400, 0.9, 1, 400, {1, 1, 400, 1, 800, 0}},
        {"committed to the leading edge", -400, 1, 1, 400, {1, 0, 0, 0.8, 0, 1}},
        {"no container width counts as 1", -1, 0.9, 1, 0, {1, 0, 0, 0.8, 0, 1}},
    };
    for (const LayerCase& c : cases) {
        const Layers l = layers(c.dragOffset, c.scale, c.frontOpacity, c.width);
        EXPECT_NEAR(l.previousScale, c.expected.previousScale, 1e-9) << c.name;
        EXPECT_EQ(l.previousOpacity, c.expected.previousOpacity) << c.name;
        EXPECT_NEAR(l.topOffset, c.expected.topOffset, 1e-9) << c.name;
        EXPECT_NEAR(l.topScale, c.expected.topScale, 1e-9) << c.name;
        EXPECT_NEAR(l.nextOffset, c.expected.nextOffset, 1e-9) << c.name;
        EXPECT_EQ(l.nextOpacity, c.expected.nextOpacity) << c.name;
    }
    const Layers collapsed = layers(-300, 0.9, 1, 0.5);
    EXPECT_TRUE(std::isfinite(collapsed.topScale) && std::isfinite(collapsed.previousScale));
}

TEST(StepCountSwipeRules, ReleaseCommitsFromFiftyPointsOfTravel)
{
    const struct
    {
        double translation;
        bool nextIsFuture;
        Release expected;
    } cases[] = {
        {0, false, Release::springBack},       {49, false, Release::springBack},    {49.9, false, Release::springBack},
        {50, false, Release::commitPrevious},  {50, true, Release::commitPrevious}, {-49, false, Release::springBack},
        {-50, false, Release::commitNext},     {-50, true, Release::springBack},    {-500, true, Release::springBack},
        {500, false, Release::commitPrevious},
    };
    for (const auto& c : cases)
        EXPECT_EQ(release(c.translation, c.nextIsFuture), c.expected) << c.translation << " " << c.nextIsFuture;
}

class StepCountCardStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stack_.setContainerWidth(400);
        stack_.setSelectedDate(at(2025, 6, 12, 15)); // a Thursday a week before today
    }

    test::TemporarySettings suite_;
    test::PinnedClock clock_{at(2025, 6, 18, 15, 5)};
    StepCountCardStack stack_;
};

TEST_F(StepCountCardStackTest, StartsAtRestWithTheNeighbourOnTheFirstDate)
{
    EXPECT_EQ(stack_.neighbourDate(), at(2025, 6, 12, 15));
    EXPECT_EQ(stack_.dragOffset(), 0);
    EXPECT_EQ(stack_.scale(), 0.9);
    EXPECT_TRUE(stack_.isDraggingEnabled());
    EXPECT_TRUE(stack_.mainCardAnimationEnabled());
    stack_.setSelectedDate(at(2025, 6, 10, 15));
    EXPECT_EQ(stack_.neighbourDate(), at(2025, 6, 12, 15)) << "only a swipe moves the neighbour";
}

TEST_F(StepCountCardStackTest, AShortMoveFollowsTheFingerButPicksNoNeighbour)
{
    QSignalSpy neighbour(&stack_, &StepCountCardStack::neighbourDateChanged);
    QSignalSpy animations(&stack_, &StepCountCardStack::animationRequested);
    stack_.dragChanged(9);
    EXPECT_NEAR(stack_.dragOffset(), 2.7, 1e-9);
    EXPECT_EQ(neighbour.count(), 0);
    stack_.dragEnded(9);
    ASSERT_EQ(animations.count(), 1);
    EXPECT_EQ(animations.at(0).at(0).toDouble(), 0) << "springs back";
    EXPECT_FALSE(animations.at(0).at(2).toBool());
}

TEST_F(StepCountCardStackTest, MovesPickTheNeighbourOnEitherSide)
{
    stack_.dragChanged(30);
    EXPECT_EQ(stack_.neighbourDate(), at(2025, 6, 11, 15));
    EXPECT_EQ(stack_.frontCardOpacity(), 1);
    EXPECT_EQ(stack_.previousOpacity(), 1);
    EXPECT_NEAR(stack_.topOffset(), 9, 1e-9);
    stack_.dragChanged(-30);
    EXPECT_EQ(stack_.neighbourDate(), at(2025, 6, 13, 15));
    EXPECT_EQ(stack_.nextOpacity(), 1);
    EXPECT_NEAR(stack_.topScale(), 1 - 9.0 / 400 * 0.2, 1e-9);
}

TEST_F(StepCountCardStackTest, TodayHidesTheNextCardAndRefusesToSwipeIntoTheFuture)
{
    stack_.setSelectedDate(at(2025, 6, 18, 15));
    QSignalSpy committed(&stack_, &StepCountCardStack::dateCommitted);
    QSignalSpy animations(&stack_, &StepCountCardStack::animationRequested);
    stack_.dragChanged(-300);
    EXPECT_EQ(stack_.frontCardOpacity(), 0);
    EXPECT_EQ(stack_.nextOpacity(), 0);
    EXPECT_LT(stack_.topScale(), 1) << "the top card still shrinks";
    stack_.dragEnded(-300);
    ASSERT_EQ(animations.count(), 1);
    EXPECT_EQ(animations.at(0).at(0).toDouble(), 0);
    EXPECT_TRUE(stack_.isDraggingEnabled());
    stack_.animationFinished();
    EXPECT_EQ(committed.count(), 0);
}

TEST_F(StepCountCardStackTest, ACommittedSwipeHandsTheDateOverAfterTheAnimationAndResetsAQuarterSecondLater)
{
    QSignalSpy started(&stack_, &StepCountCardStack::commitStarted);
    QSignalSpy committed(&stack_, &StepCountCardStack::dateCommitted);
    QSignalSpy animations(&stack_, &StepCountCardStack::animationRequested);
    stack_.dragChanged(80);
    stack_.dragEnded(80);

    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(animations.count(), 1);
    EXPECT_EQ(animations.at(0).at(0).toDouble(), 400) << "the top card leaves to the trailing side";
    EXPECT_EQ(animations.at(0).at(1).toDouble(), 1);
    EXPECT_TRUE(animations.at(0).at(2).toBool());
    EXPECT_FALSE(stack_.isDraggingEnabled());
    EXPECT_FALSE(stack_.mainCardAnimationEnabled());
    EXPECT_EQ(committed.count(), 0) << "the date moves when the animation ends";

    // A second swipe while committing is ignored.
    stack_.dragChanged(-200);
    stack_.dragEnded(-200);
    EXPECT_EQ(animations.count(), 1);
    EXPECT_EQ(stack_.neighbourDate(), at(2025, 6, 11, 15));

    stack_.setDragOffset(400); // where the animation leaves it
    stack_.setScale(1);
    stack_.animationFinished();
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toDateTime(), at(2025, 6, 11, 15));
    stack_.setSelectedDate(at(2025, 6, 11, 15));

    clock_.clock().advance(std::chrono::milliseconds(249));
    EXPECT_FALSE(stack_.isDraggingEnabled()) << "still committing";
    EXPECT_EQ(stack_.dragOffset(), 400);
    clock_.clock().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(stack_.isDraggingEnabled());
    EXPECT_TRUE(stack_.mainCardAnimationEnabled());
    EXPECT_EQ(stack_.dragOffset(), 0);
    EXPECT_EQ(stack_.scale(), 0.9);

    stack_.animationFinished(); // a late answer of a spring back changes nothing
    EXPECT_EQ(committed.count(), 1);
}

TEST_F(StepCountCardStackTest, SwipesLeafByTheCalendarMode)
{
    const struct
    {
        CalendarViewMode mode;
        double translation;
        QDateTime expected;
    } cases[] = {
        {CalendarViewMode::daily, -50, at(2025, 6, 13, 15)},
        {CalendarViewMode::weekly, 50, at(2025, 6, 1, 15)},
        {CalendarViewMode::weekly, -50, at(2025, 6, 15, 15)},
        {CalendarViewMode::monthly, 50, at(2025, 5, 1, 0)},
    };
    for (const auto& c : cases) {
        Settings::calendarViewMode().write(c.mode);
        StepCountCardStack stack;
        stack.setContainerWidth(400);
        stack.setSelectedDate(at(2025, 6, 12, 15));
        QSignalSpy committed(&stack, &StepCountCardStack::dateCommitted);
        stack.dragChanged(c.translation);
        stack.dragEnded(c.translation);
        stack.animationFinished();
        ASSERT_EQ(committed.count(), 1) << rawValue(c.mode).toStdString();
        EXPECT_EQ(committed.at(0).at(0).toDateTime(), c.expected) << rawValue(c.mode).toStdString();
    }
    // This month's next month is the future: the swipe springs back.
    Settings::calendarViewMode().write(CalendarViewMode::monthly);
    StepCountCardStack stack;
    stack.setSelectedDate(at(2025, 6, 2, 15));
    QSignalSpy committed(&stack, &StepCountCardStack::dateCommitted);
    stack.dragEnded(-120);
    stack.animationFinished();
    EXPECT_EQ(committed.count(), 0);
}

} // namespace
