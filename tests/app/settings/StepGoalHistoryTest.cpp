/*
 * Checks how a step goal is looked up per day from a log of goal changes, how changes are recorded
 * into that log, and how rest days are toggled. The plain tests pass the log, the current goal and
 * the calendar as arguments, so they need no stored state. The fixture tests go through the
 * settings suite, the installed clock and the pinned calendar, which are shared by the whole
 * process and therefore reset after each test. Several of them put raw values straight into the
 * suite and read the raw values back, because the typed settings filter what they return and would
 * hide what is really stored.
 */
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/foundation/DayKey.h"
#include "app/settings/StepGoalHistory.h"

#include <limits>

using namespace vexlo;
using namespace vexlo::StepGoalHistory;

namespace {

// Noon UTC falls on the same calendar day in UTC, Tokyo (21:00) and Los Angeles (04:00 or 05:00),
// so tests that use it don't depend on the zone. Tests about day borders build their own moments
// instead.
QDateTime noonOn(int year, int month, int day)
{
    return QDateTime({year, month, day}, {12, 0}, QTimeZone::utc());
}

/// Pins the clock and the calendar for one test; both go back to the test main's at the end.
class StepGoalFixture : public SettingsFixture
{
protected:
    // This override replaces the base version, so it has to call it explicitly; without that call
    // the stored settings would leak into the next test.
    void TearDown() override
    {
        Clock::install(nullptr);
        Calendar::pinForTesting(
            CalendarSettings{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday});
        SettingsFixture::TearDown();
    }
    // The clock stands still until the next call, so a test moves through days by calling this
    // before each recording.
    void setNow(const QDateTime& now) { Clock::install(std::make_shared<FixedClock>(now)); }
    void setZone(const char* zone)
    {
        Calendar::pinForTesting(CalendarSettings{QTimeZone(zone), QLocale(QLocale::English), Qt::Sunday});
    }
};

} // namespace

// The goal for a day comes from the latest change on or before that day. Days before the first
// change have no entry to use and fall back to the current goal passed in, here 15000, a value
// that appears nowhere in the log so that the fallback can be told apart.
TEST(StepGoalHistory, TheGoalInForceOnADay)
{
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 8000}, {QStringLiteral("2025-03-01"), 12000}};
    struct Case
    {
        QDateTime date;
        qint64 goal;
    };
    const Case cases[] = {
        {noonOn(2024, 12, 31), 15000}, // before the first change: the current goal
        {noonOn(2025, 1, 9), 15000},
        {QDateTime({2025, 1, 10}, {0, 0}, QTimeZone::utc()), 8000}, // the change day from its first moment
        {noonOn(2025, 1, 31), 8000},
        {noonOn(2025, 2, 28), 8000},
        {noonOn(2025, 3, 1), 12000},
        {noonOn(2026, 7, 4), 12000},
    };
    const CalendarSettings utc{QTimeZone::utc(), QLocale(QLocale::English), Qt::Sunday};
    for (const auto& c : cases)
        EXPECT_EQ(goal(c.date, log, 15000, utc), c.goal) << c.date.toString(Qt::ISODate).toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(goal(c.date, {}, 15000, utc), 15000) << "an empty log uses the current goal";
}

TEST(StepGoalHistory, OrderAndTiesInTheLog)
{
    const CalendarSettings utc{QTimeZone::utc(), QLocale(QLocale::English), Qt::Sunday};
    // The log keeps the order of recording, not of days; on equal days the first entry counts.
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-03-01"), 12000},
                                     {QStringLiteral("2025-01-10"), 8000},
                                     {QStringLiteral("2025-03-01"), 9999}};
    // On 1 February just the 10 January entry has begun, so 8000 wins although it stands second in
    // the list. Taking the first or last element without comparing days would fail here.
    EXPECT_EQ(goal(noonOn(2025, 2, 1), log, 10000, utc), 8000);
    // Both 1 March entries apply on 5 March; the earlier one in the list gives 12000, and 9999 is
    // ignored.
    EXPECT_EQ(goal(noonOn(2025, 3, 5), log, 10000, utc), 12000);
}

TEST(StepGoalHistory, TheDayIsTheDayOfTheCalendarInForce)
{
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-03-08"), 6000}};
    // 20:00 UTC on 7 March is already 8 March in Tokyo, and still 7 March in Los Angeles.
    const QDateTime moment({2025, 3, 7}, {20, 0}, QTimeZone::utc());
    // The same moment gives two answers: in Tokyo it is 05:00 on 8 March, so the change applies,
    // while in Los Angeles it is midday on 7 March, so the current goal of 10000 is returned.
    EXPECT_EQ(goal(moment, log, 10000, {QTimeZone("Asia/Tokyo"), QLocale(), Qt::Sunday}), 6000);
    EXPECT_EQ(goal(moment, log, 10000, {QTimeZone("America/Los_Angeles"), QLocale(), Qt::Sunday}), 10000);
}

// The fallback has two steps: a logged goal below 1 gives way to the current goal, and a current
// goal below 1 gives way to the default. The result can therefore be used as a divisor.
TEST(StepGoalHistory, AGoalBelowOneNeverReachesADivision)
{
    const CalendarSettings utc{QTimeZone::utc(), QLocale(QLocale::English), Qt::Sunday};
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 0}, {QStringLiteral("2025-02-01"), -300}};
    EXPECT_EQ(goal(noonOn(2025, 1, 15), log, 9000, utc), 9000);
    EXPECT_EQ(goal(noonOn(2025, 2, 15), log, 9000, utc), 9000);
    EXPECT_EQ(goal(noonOn(2025, 2, 15), log, 0, utc), defaultStepGoal);
    EXPECT_EQ(goal(noonOn(2024, 2, 15), {}, -1, utc), defaultStepGoal);

    struct Case
    {
        qint64 steps;
        qint64 goal;
        double progress;
        bool reached;
    };
    // Progress is not capped at 1, so 12000 of 8000 gives 1.5, but negative steps count as 0. With
    // the default of 10000 standing in for goals below 1, 5000 steps give 0.5 and 20000 give 2.0.
    // The last case checks that the largest step count survives the conversion to double.
    const Case cases[] = {
        {5000, 10000, 0.5, false}, {10000, 10000, 1.0, true},
        {12000, 8000, 1.5, true},  {0, 10000, 0.0, false},
        {-50, 10000, 0.0, false},  {5000, 0, 0.5, false}, // a goal of 0 counts as the default goal
        {20000, -10, 2.0, true},   {std::numeric_limits<qint64>::max(), 1, 9.223372036854775807e18, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " / " + std::to_string(c.goal));
        EXPECT_DOUBLE_EQ(goalProgress(c.steps, c.goal), c.progress);
        EXPECT_EQ(isGoalReached(c.steps, c.goal), c.reached);
    }
}

TEST_F(StepGoalFixture, TheCurrentGoalComesFromTheSetting)
{
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 8000}, {QStringLiteral("2025-02-01"), 12000}};
    // Nothing has been stored yet, so the overload without a goal argument uses the default of
    // 10000.
    EXPECT_EQ(goal(noonOn(2025, 1, 9), log), 10000);
    Settings::stepGoal().write(15000);
    // Writing the setting changes the days before the first logged change; days covered by the log
    // keep their logged goals, as the next two lines check.
    EXPECT_EQ(goal(noonOn(2025, 1, 9), log), 15000);
    EXPECT_EQ(goal(noonOn(2025, 1, 10), log), 8000);
    EXPECT_EQ(goal(noonOn(2025, 2, 1), log), 12000);
    // A stored goal of 0 reads as the default, so the fallback never divides by zero either.
    suite().setValue(QStringLiteral("stepGoal"), qint64(0));
    EXPECT_EQ(goal(noonOn(2025, 1, 9), log), 10000);

    const QList<QDateTime> days{noonOn(2025, 1, 9), noonOn(2025, 1, 10), noonOn(2025, 2, 1), noonOn(2025, 2, 2)};
    // Each day is looked up separately: 9 January uses the default and both February days use the
    // last change, 42000 in all.
    EXPECT_EQ(totalGoal(days, log), 10000 + 8000 + 12000 + 12000);
    EXPECT_EQ(totalGoal({}, log), 0);
    // All four days fall after this change, so a plain sum would overflow on the second day. The
    // total stops at the largest qint64 instead.
    const QList<GoalChangeEntry> huge{{QStringLiteral("2025-01-01"), std::numeric_limits<qint64>::max() - 1}};
    EXPECT_EQ(totalGoal(days, huge), std::numeric_limits<qint64>::max());
}

TEST_F(StepGoalFixture, TotalGoalWithAGivenGoalAndCalendar)
{
    Settings::stepGoal().write(15000); // not read: the current goal is given
    const QList<GoalChangeEntry> log{{QStringLiteral("2025-01-10"), 8000}};
    // 23:30 UTC on the 9th is already the 10th in Tokyo.
    const QDateTime lateOnThe9th(QDate(2025, 1, 9), QTime(23, 30), QTimeZone::utc());
    const CalendarSettings utc{QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    const CalendarSettings tokyo{QTimeZone("Asia/Tokyo"), QLocale(QLocale::English, QLocale::UnitedStates), Qt::Sunday};
    // In UTC the late moment is still 9 January, before the first change, and takes the given
    // 9000. In Tokyo it is 08:30 on the 10th and takes 8000, so the totals are 17000 and 16000.
    EXPECT_EQ(totalGoal({lateOnThe9th, noonOn(2025, 1, 11)}, log, 9000, utc), 9000 + 8000);
    EXPECT_EQ(totalGoal({lateOnThe9th, noonOn(2025, 1, 11)}, log, 9000, tokyo), 8000 + 8000);
    // An unusable given goal leads to the default of 10000, not to the 15000 stored in the setting
    // above.
    EXPECT_EQ(totalGoal({lateOnThe9th}, log, 0, utc), 10000) << "a current goal below 1 is no goal";
}

TEST_F(StepGoalFixture, RecordingTwiceOnOneDayKeepsOneEntryInPlace)
{
    setNow(noonOn(2025, 1, 10));
    ASSERT_TRUE(recordGoalChange(8000));
    setNow(noonOn(2025, 2, 1));
    ASSERT_TRUE(recordGoalChange(9000));
    // The clock goes back to 13:00 on the first day. The entry is matched by its day and not by
    // its time, so 8000 becomes 8500 and the entry keeps its place ahead of 1 February.
    setNow(noonOn(2025, 1, 10).addSecs(3600));
    ASSERT_TRUE(recordGoalChange(8500)); // back on the first day: replaced in place
    setNow(noonOn(2025, 3, 1));
    ASSERT_TRUE(recordGoalChange(12000));
    const QList<GoalChangeEntry> expected{{QStringLiteral("2025-01-10"), 8500},
                                          {QStringLiteral("2025-02-01"), 9000},
                                          {QStringLiteral("2025-03-01"), 12000}};
    EXPECT_EQ(Settings::goalChangeLog().read(), expected);

    // Goals the goal picker never offers are refused too: the history only holds goals a person could set.
    for (const qint64 refused : {qint64(0), qint64(-20), qint64(999), qint64(20001), qint64(1000000000000)})
        EXPECT_FALSE(recordGoalChange(refused)) << refused;
    // A refused goal must leave the log untouched, including the entry for 1 March, the day the
    // clock still shows.
    EXPECT_EQ(Settings::goalChangeLog().read(), expected);
    // The two limits, 1000 and 20000, are accepted. Each gets its own day, since a second
    // recording on one day would replace the first and the log would grow by one instead of two.
    setNow(noonOn(2025, 4, 1));
    EXPECT_TRUE(recordGoalChange(1000));
    setNow(noonOn(2025, 4, 2));
    EXPECT_TRUE(recordGoalChange(20000));
    EXPECT_EQ(Settings::goalChangeLog().read().size(), expected.size() + 2);
}

TEST_F(StepGoalFixture, RecordingKeepsTheReadableEntriesAndDropsTheOthers)
{
    // A damaged element no longer hides the rest of the log: a new change keeps every entry that reads back and
    // never writes the damaged one back.
    const QVariantList stored{QStringLiteral(R"({"date":"0001-01-01","goal":10000})"),
                              QStringLiteral(R"({"date":"2025-01-10","goal":8000})"), QStringLiteral("not json"),
                              QStringLiteral(R"({"date":"9999-99-99","goal":-1})")};
    suite().setValue(QStringLiteral("goalChangeLog"), stored);
    setNow(noonOn(2025, 2, 1));
    ASSERT_TRUE(recordGoalChange(9000));
    // Reading the raw list shows what was really stored: four elements go in, the two unreadable
    // ones are dropped and the new one is appended, which makes three.
    const QVariantList after = suite().persistentValue(QStringLiteral("goalChangeLog")).toList();
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after.at(0), stored.at(0)) << "the baseline stays";
    EXPECT_EQ(after.at(1), stored.at(1));
    EXPECT_EQ(after.at(2).toString(), QStringLiteral(R"({"date":"2025-02-01","goal":9000})"));

    // When the whole value is not a list there are no entries to keep, so recording reports
    // failure and leaves the value as it is rather than overwriting it.
    suite().setValue(QStringLiteral("goalChangeLog"), QStringLiteral("a text, not a list"));
    EXPECT_FALSE(recordGoalChange(9500));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("goalChangeLog")), QStringLiteral("a text, not a list"));
}

TEST_F(StepGoalFixture, UntrustedEntriesAreSkippedOnReadingAndNeverWritten)
{
    const QString baseline = QStringLiteral(R"({"date":"0001-01-01","goal":10000})");
    const QString december = QStringLiteral(R"({"date":"2026-12-01","goal":12000})");
    struct Case
    {
        const char* why;
        QString entry;
    };
    const Case untrusted[] = {
        {"a goal beyond any picker", QStringLiteral(R"({"date":"2026-12-20","goal":999999999999})")},
        {"a negative goal", QStringLiteral(R"({"date":"2026-12-20","goal":-1})")},
        {"a goal of 0", QStringLiteral(R"({"date":"2026-12-20","goal":0})")},
        {"a goal just below the range", QStringLiteral(R"({"date":"2026-12-20","goal":999})")},
        {"a goal just above the range", QStringLiteral(R"({"date":"2026-12-20","goal":20001})")},
        {"no such month or day", QStringLiteral(R"({"date":"9999-99-99","goal":8000})")},
        {"no 30 February", QStringLiteral(R"({"date":"2026-02-30","goal":8000})")},
        {"no year 0", QStringLiteral(R"({"date":"0000-01-01","goal":8000})")},
        {"a key that is not in key form", QStringLiteral(R"({"date":"2026-12-2","goal":8000})")},
        {"a key with a time", QStringLiteral(R"({"date":"2026-12-20T00:00:00","goal":8000})")},
        {"no date at all", QStringLiteral(R"({"date":"","goal":8000})")},
    };
    // This day lies after the 20 December used by several of the bad entries. If such an entry
    // were accepted, its goal would win over the 12000 from 1 December.
    const QDateTime christmas = noonOn(2026, 12, 25);
    for (const Case& c : untrusted) {
        SCOPED_TRACE(c.why);
        suite().setValue(QStringLiteral("goalChangeLog"), QVariantList{baseline, december, c.entry});
        const QList<GoalChangeEntry> expected{{QStringLiteral("0001-01-01"), 10000},
                                              {QStringLiteral("2026-12-01"), 12000}};
        EXPECT_EQ(Settings::goalChangeLog().read(), expected);
        EXPECT_EQ(goal(christmas, Settings::goalChangeLog().read()), 12000);

        // Whoever writes the log back writes only what can be trusted.
        Settings::goalChangeLog().write(Settings::goalChangeLog().read());
        EXPECT_EQ(suite().persistentValue(QStringLiteral("goalChangeLog")), (QVariantList{baseline, december}));
        // Every entry in the table must still decode as JSON, since the result is dereferenced
        // here; the checks on day and goal are separate from decoding. The write drops the bad
        // entry and still reports success, so a true result doesn't mean that every entry was
        // stored.
        ASSERT_TRUE(Settings::goalChangeLog().write(
            {{QStringLiteral("0001-01-01"), 10000}, *Json::decode<GoalChangeEntry>(c.entry)}));
        EXPECT_EQ(suite().persistentValue(QStringLiteral("goalChangeLog")), QVariantList{baseline});
    }
    // Entries on the limits and on real days in key form are kept.
    const QVariantList kept{baseline, QStringLiteral(R"({"date":"2024-02-29","goal":1000})"),
                            QStringLiteral(R"({"date":"2026-12-31","goal":20000})")};
    // 29 February is a real day in 2024, a leap year, and the goals sit exactly on the two limits,
    // so this catches checks that are too strict.
    suite().setValue(QStringLiteral("goalChangeLog"), kept);
    EXPECT_EQ(Settings::goalChangeLog().read().size(), 3);
}

// Replacing the first duplicate is enough for the new goal to count, because the lookup also takes
// the first entry of a day. The second entry stays as stored.
TEST_F(StepGoalFixture, RecordingReplacesOnlyTheFirstEntryOfTheDay)
{
    const QVariantList stored{QStringLiteral(R"({"date":"2025-02-01","goal":1000})"),
                              QStringLiteral(R"({"date":"2025-02-01","goal":2000})")};
    suite().setValue(QStringLiteral("goalChangeLog"), stored);
    setNow(noonOn(2025, 2, 1));
    ASSERT_TRUE(recordGoalChange(3000));
    EXPECT_EQ(Settings::goalChangeLog().read(),
              (QList<GoalChangeEntry>{{QStringLiteral("2025-02-01"), 3000}, {QStringLiteral("2025-02-01"), 2000}}));
}

TEST_F(StepGoalFixture, TogglingKeepsStoredRestDaysThatDoNotReadBack)
{
    // One element that is no text makes the whole set read as empty; a toggle must not erase the rest.
    const QVariant rawRestDays = QVariantList{QStringLiteral("2025-03-01"), qint64(5), QStringLiteral("2025-03-07")};
    suite().setValue(QStringLiteral("restDays"), rawRestDays);
    // The toggle works on the raw list: 7 March is found and removed, while the number 5 stays.
    // Going through the typed set, which reads as empty here, would have added the day and lost
    // the other elements.
    toggleRestDay(noonOn(2025, 3, 7));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("restDays")),
              QVariant(QVariantList{QStringLiteral("2025-03-01"), qint64(5)}));
    toggleRestDay(noonOn(2025, 3, 9));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("restDays")),
              QVariant(QVariantList{QStringLiteral("2025-03-01"), qint64(5), QStringLiteral("2025-03-09")}));

    suite().setValue(QStringLiteral("restDays"), QStringLiteral("a text, not a set"));
    // With no list to edit, the toggle changes nothing.
    toggleRestDay(noonOn(2025, 3, 9));
    EXPECT_EQ(suite().persistentValue(QStringLiteral("restDays")), QVariant(QStringLiteral("a text, not a set")));
}

TEST_F(StepGoalFixture, RecordingUsesTodayInTheCurrentTimeZone)
{
    setZone("Asia/Tokyo");
    // This moment is 05:00 on 8 March in Tokyo, so the entry must carry the 8th although the UTC
    // date is the 7th.
    setNow(QDateTime({2025, 3, 7}, {20, 0}, QTimeZone::utc()));
    ASSERT_TRUE(recordGoalChange(7000));
    EXPECT_EQ(Settings::goalChangeLog().read(), (QList<GoalChangeEntry>{{QStringLiteral("2025-03-08"), 7000}}));
}

TEST_F(StepGoalFixture, RestDaysToggle)
{
    const QDateTime day = noonOn(2025, 3, 7);
    EXPECT_FALSE(isRestDay(day));
    toggleRestDay(day);
    EXPECT_TRUE(isRestDay(day));
    // A rest day covers the whole calendar day, so a moment other than the toggled one also
    // matches.
    EXPECT_TRUE(isRestDay(QDateTime({2025, 3, 7}, {23, 59}, QTimeZone::utc())));
    EXPECT_FALSE(isRestDay(noonOn(2025, 3, 8)));
    toggleRestDay(noonOn(2025, 3, 9));
    EXPECT_EQ(Settings::restDays().read(), (QSet<QString>{"2025-03-07", "2025-03-09"}));
    toggleRestDay(day);
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2025-03-09"});
    toggleRestDay(day);
    toggleRestDay(day);
    EXPECT_EQ(Settings::restDays().read(), QSet<QString>{"2025-03-09"}) << "toggling twice leaves the set as it was";

    // The same moment is another day in Tokyo.
    setZone("Asia/Tokyo");
    // Rest days are stored as day keys, not as moments. 20:00 UTC on 8 March is 05:00 on 9 March
    // in Tokyo, which matches the one key left in the set; in UTC it would not.
    EXPECT_TRUE(isRestDay(QDateTime({2025, 3, 8}, {20, 0}, QTimeZone::utc())));
}
