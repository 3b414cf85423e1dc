#include "app/steps/HistoryFetch.h"

#include "DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;
using test::at;
using test::day;

namespace {

constexpr auto picked = EncouragingMessageKey::dailyOnTrack;
/// A goal that keeps the stored lines of the cases in their progress band.
constexpr qint64 goal = 12000;

EncouragingMessageKey pick(qint64)
{
    return picked;
}

HistoryFetch::Merged merge(const QList<StepDailyRecord>& stored, const FetchedDays& fetched, qint64 dailyGoal = goal)
{
    return HistoryFetch::merge(stored, fetched, QDate(2025, 6, 18), dailyGoal, pick, DayCalendar::current());
}

StepDailyRecord withLine(StepDailyRecord record, EncouragingMessageKey key)
{
    record.messageKey = key;
    record.hourlySteps = {{9, record.stepCount}};
    record.distance = 1.5;
    record.calories = 80;
    record.flightsClimbed = 2;
    return record;
}

} // namespace

TEST(HistoryFetch, TakesNewAndChangedPastDaysOnly)
{
    const auto kept = EncouragingMessageKey::dailyHalfwayToGoal;
    const StepDailyRecord same = withLine(day(at(2025, 6, 10, 8), 4000), kept);
    const StepDailyRecord sameBand = withLine(day(at(2025, 6, 11, 8), 5000), kept);
    const StepDailyRecord otherBand = withLine(day(at(2025, 6, 12, 8), 6000), kept);
    const StepDailyRecord today = withLine(day(at(2025, 6, 18, 8), 100), kept);
    FetchedDays fetched;
    fetched.steps = {{QDate(2025, 6, 10), 4000},
                     {QDate(2025, 6, 11), 5200},
                     {QDate(2025, 6, 12), 7000},
                     {QDate(2025, 6, 18), 900},
                     {QDate(2025, 6, 5), 300}};
    fetched.distance = {{QDate(2025, 6, 11), 3.25}, {QDate(2025, 6, 5), 0.2}};
    fetched.flights = {{QDate(2025, 6, 12), 7}};

    const auto merged = merge({today, otherBand, sameBand, same}, fetched);
    EXPECT_EQ(merged.changedDays, (QList<QDate>{{2025, 6, 5}, {2025, 6, 11}, {2025, 6, 12}}))
        << "an equal day and today are left alone";
    ASSERT_EQ(merged.records.size(), 5);
    EXPECT_EQ(merged.records[0], today);

    const StepDailyRecord& twelfth = merged.records[1];
    EXPECT_EQ(twelfth.id, otherBand.id);
    EXPECT_EQ(twelfth.date, otherBand.date);
    EXPECT_EQ(twelfth.stepCount, 7000);
    EXPECT_EQ(twelfth.messageKey, picked) << "6000 and 7000 are in different bands";
    EXPECT_EQ(twelfth.flightsClimbed, 7);
    EXPECT_DOUBLE_EQ(twelfth.distance, 1.5) << "a sum the fetch did not find keeps the stored value";
    EXPECT_EQ(twelfth.hourlySteps, otherBand.hourlySteps);

    const StepDailyRecord& eleventh = merged.records[2];
    EXPECT_EQ(eleventh.id, sameBand.id);
    EXPECT_EQ(eleventh.messageKey, kept) << "5000 and 5200 share a band";
    EXPECT_DOUBLE_EQ(eleventh.distance, 3.25);

    EXPECT_EQ(merged.records[3], same);

    const StepDailyRecord& fifth = merged.records[4];
    EXPECT_EQ(fifth.date, DayCalendar::current().startOfDay(QDate(2025, 6, 5))) << "a new day starts at midnight";
    EXPECT_EQ(fifth.stepCount, 300);
    EXPECT_DOUBLE_EQ(fifth.distance, 0.2);
    EXPECT_EQ(fifth.calories, 0);
    EXPECT_EQ(fifth.messageKey, picked);
}

TEST(HistoryFetch, ADayStoredTwiceBecomesOneOnTheRecordWithMoreSteps)
{
    const StepDailyRecord fewer = day(at(2025, 6, 11, 7), 300);
    const StepDailyRecord more = day(at(2025, 6, 11, 19), 500);
    FetchedDays fetched;
    fetched.steps = {{QDate(2025, 6, 11), 900}};
    const auto merged = merge({fewer, more}, fetched);
    ASSERT_EQ(merged.records.size(), 1);
    EXPECT_EQ(merged.records[0].id, more.id);
    EXPECT_EQ(merged.records[0].stepCount, 900);

    fetched.steps = {{QDate(2025, 6, 11), 500}};
    EXPECT_TRUE(merge({fewer, more}, fetched).changedDays.isEmpty()) << "the larger record already matches";
}

TEST(HistoryFetch, NothingFetchedLeavesTheStoredDays)
{
    const QList<StepDailyRecord> stored{day(at(2025, 6, 11), 500), day(at(2025, 6, 10), 400)};
    const auto merged = merge(stored, FetchedDays{});
    EXPECT_TRUE(merged.changedDays.isEmpty());
    EXPECT_EQ(merged.records, stored);
}

TEST(HistoryFetch, ProgressRisesInProportionAndEndsAtTheDayCount)
{
    struct Case
    {
        qsizetype changed;
        int dayCount;
        QList<int> points;
    };
    const Case cases[] = {
        {0, 14, {}},
        {1, 14, {0, 14}},
        {3, 14, {0, 4, 14}},
        {25, 30, {0, 1, 13, 25, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryFetch::progressPoints(c.changed, c.dayCount), c.points) << c.changed;
}

TEST(HistoryFetch, AStoredLineOfStepsLeftGivesWayOnceThePastDayPassedItsGoal)
{
    const StepDailyRecord passed = withLine(day(at(2025, 6, 12, 8), 7500), EncouragingMessageKey::dailyOnlyStepsLeft);
    const StepDailyRecord short_ = withLine(day(at(2025, 6, 11, 8), 7500), EncouragingMessageKey::dailyOnlyStepsLeft);
    FetchedDays fetched;
    fetched.steps = {{QDate(2025, 6, 12), 8200}, {QDate(2025, 6, 11), 7900}};
    const auto merged = merge({passed, short_}, fetched, 8000);
    ASSERT_EQ(merged.records.size(), 2);
    EXPECT_EQ(merged.records[0].messageKey, picked) << "7500 and 8200 share a milestone band, not a progress band";
    EXPECT_EQ(merged.records[1].messageKey, EncouragingMessageKey::dailyOnlyStepsLeft);
}
