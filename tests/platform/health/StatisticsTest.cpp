/*
 * Checks the sums, averages and extremes that health queries return, both as a single figure and
 * as a collection of intervals, against numbers worked out by hand or by a plain loop. Each test
 * writes samples into the fixture's store, runs a query with a predicate and a set of options, and
 * compares the optional figures or the error that comes back. Where local time matters, a zone pin
 * comes first and stays alive to the end, because day starts and the flattening of a collection
 * into comparable rows both read the current calendar. The collection cases rely on an interval
 * being reported even when no sample falls in it, while the single figure reports an error then.
 */
#include "platform/core/Clock.h"
#include "platform/health/SimulatedHistory.h"
#include "tests/platform/health/HealthTestSupport.h"

#include <map>

using namespace vexlo;
using namespace vexlo::health;
using namespace vexlo::health::testing;

namespace {

constexpr const char* berlin = "Europe/Berlin";

// One enumerated interval reduced to plain values, so that a whole row can be compared in one
// EXPECT_EQ. The tests build expected rows by position as hour, date, sum, seconds, so reordering
// the fields would change what those braces mean.
struct Interval
{
    int localHour = 0;
    QDate localDate;
    // The marker differs from 0 because an interval whose samples add up to nothing still has a
    // sum, as with the zero-step instant written below.
    double sum = -1; ///< -1: no data
    qint64 seconds = 0;
    bool operator==(const Interval&) const = default;
};

// Flattens the intervals between two times into rows, in the order they are enumerated. Hour and
// date are taken in the current calendar's zone, so a test that expects local values has to hold
// its ZonePin across this call.
std::vector<Interval> walk(const StatisticsCollection& collection, const QDateTime& from, const QDateTime& to)
{
    const QTimeZone zone = Calendar::current().timeZone;
    std::vector<Interval> result;
    collection.enumerateStatistics(from, to, [&](const Statistics& statistics, bool&) {
        Interval interval;
        const QDateTime local = statistics.startDate.toTimeZone(zone);
        interval.localHour = local.time().hour();
        interval.localDate = local.date();
        if (statistics.sumQuantity)
            interval.sum = statistics.sumQuantity->doubleValue(Unit::count());
        // Elapsed real seconds, not wall-clock difference: a day that loses an hour gives 82800
        // although it runs from midnight to midnight.
        interval.seconds = statistics.startDate.secsTo(statistics.endDate);
        result.push_back(interval);
    });
    return result;
}

} // namespace

class Statistic : public StoreFixture
{
};

// Hours are fixed lengths from a local midnight: 23 of them on the spring-forward day, 25 on the fall-back day.
TEST_F(Statistic, HourlySumsOnDaylightSavingDays)
{
    const ZonePin pin(berlin);
    struct Case
    {
        QDate day;
        int hours;
        std::vector<int> localHours;
    };
    // Spring has no local hour 2 and autumn has it twice; the loop adds 3 to 23 to both. That
    // makes 2 + 21 = 23 and 4 + 21 = 25 entries, matching the hour counts in the cases.
    std::vector<int> spring = {0, 1};
    std::vector<int> autumn = {0, 1, 2, 2};
    std::vector<int> plain;
    for (int h = 0; h < 24; ++h) {
        if (h >= 3)
            spring.push_back(h), autumn.push_back(h);
        plain.push_back(h);
    }
    const Case cases[] = {
        {QDate(2025, 3, 30), 23, spring}, {QDate(2025, 10, 26), 25, autumn}, {QDate(2025, 7, 1), 24, plain}};

    for (const auto& c : cases) {
        const QDateTime dayStart = Calendar::startOfDay(c.day);
        const QDateTime dayEnd = Calendar::startOfDay(c.day.addDays(1));
        // Settles the length of the day first, since the sample loop and the expected row count
        // both build on it.
        ASSERT_EQ(dayStart.secsTo(dayEnd), c.hours * 3600);
        // Every real hour: ten steps in its first five minutes, a hundred in its last ten.
        std::vector<QuantitySample> list;
        for (int h = 0; h < c.hours; ++h) {
            const QDateTime hour = dayStart.addSecs(h * 3600);
            list.push_back(steps(10, hour, hour.addSecs(300)));
            // This sample ends exactly where the next hour begins and must add nothing there. Each
            // hour therefore holds 10 + 100 = 110, and a boundary that was off would move part of
            // the hundred into a neighbour.
            list.push_back(steps(100, hour.addSecs(3000), hour.addSecs(3600)));
        }
        write(list);

        // The qualified name is needed: the binding called collection is already in scope in its
        // own initializer and would hide the fixture's method. The predicate keeps each case to
        // its own day, as the loop writes all three into one store.
        const auto [collection, failure] = StoreFixture::collection(
            QuantityType::stepCount, Predicate::samples(dayStart, dayEnd, Predicate::strictStartDate), cumulativeSum,
            dayStart, DateComponents::hours(1));
        ASSERT_FALSE(failure);
        ASSERT_TRUE(collection);
        // Ends one second before the next midnight, so the last interval reached is the day's
        // final hour and not the first of the following day.
        const auto intervals = walk(*collection, dayStart, dayEnd.addSecs(-1));
        ASSERT_EQ(intervals.size(), size_t(c.hours)) << c.day.toString().toStdString();
        std::vector<int> hours;
        for (const auto& interval : intervals) {
            hours.push_back(interval.localHour);
            EXPECT_EQ(interval.sum, 110);
            EXPECT_EQ(interval.seconds, 3600);
        }
        EXPECT_EQ(hours, c.localHours);
    }
}

// Days, weeks and months follow the calendar; a sample that straddles a boundary is split by its time on each side.
TEST_F(Statistic, CalendarIntervalsAndProportionalSplits)
{
    const ZonePin pin(berlin);
    const auto local = [](int y, int m, int d, int h, int min) { return inZone(berlin, y, m, d, h, min); };
    write({
        steps(1000, local(2025, 3, 29, 12, 0), local(2025, 3, 29, 12, 30)),
        steps(200, local(2025, 3, 29, 23, 50), local(2025, 3, 30, 0, 10)), // 100 each side of midnight
        steps(500, local(2025, 3, 30, 1, 55), local(2025, 3, 30, 3, 5)),   // 10 real minutes across the gap
        steps(300, local(2025, 3, 31, 23, 0), local(2025, 4, 1, 2, 0)),    // a third before the month ends
        steps(0, local(2025, 3, 31, 8, 0), local(2025, 3, 31, 8, 0)),      // an instant counts, with nothing
    });
    // The four days from 29 March to 1 April; the end is the midnight that opens 2 April. All five
    // samples start inside, so the strict start rule drops none of them.
    const QDateTime from = Calendar::startOfDay(QDate(2025, 3, 29));
    const QDateTime to = Calendar::startOfDay(QDate(2025, 4, 2));
    const Predicate range = Predicate::samples(from, to, Predicate::strictStartDate);

    const auto days =
        StoreFixture::collection(QuantityType::stepCount, range, cumulativeSum, from, DateComponents::days(1));
    ASSERT_TRUE(days.first);
    const auto perDay = walk(*days.first, from, to.addSecs(-1));
    ASSERT_EQ(perDay.size(), 4u);
    // 1000 from noon plus half of the 200 gives 1100. The next day gets the other 100 and the
    // whole 500, in 23 hours; 31 March gets one of the three hours of the 300, and 1 April the
    // other two.
    EXPECT_EQ(perDay[0], (Interval{0, QDate(2025, 3, 29), 1100, 86400}));
    EXPECT_EQ(perDay[1], (Interval{0, QDate(2025, 3, 30), 600, 23 * 3600}));
    EXPECT_EQ(perDay[2], (Interval{0, QDate(2025, 3, 31), 100, 86400}));
    EXPECT_EQ(perDay[3], (Interval{0, QDate(2025, 4, 1), 200, 86400}));
    ASSERT_TRUE(days.first->statisticsFor(local(2025, 3, 30, 15, 0)));
    // A time in the middle of the day finds the interval that contains it, so the start is that
    // day's midnight and not 15:00.
    EXPECT_EQ(days.first->statisticsFor(local(2025, 3, 30, 15, 0))->startDate,
              Calendar::startOfDay(QDate(2025, 3, 30)));

    const auto months = StoreFixture::collection(QuantityType::stepCount, Predicate{}, cumulativeSum,
                                                 Calendar::startOfDay(QDate(2025, 1, 1)), DateComponents::months(1));
    ASSERT_TRUE(months.first);
    // Enumeration starts with the interval that contains the given time, so asking from 29 March
    // yields a row dated 1 March. The anchor in January only fixes where months begin; January and
    // February are not visited.
    const auto perMonth = walk(*months.first, from, to);
    ASSERT_EQ(perMonth.size(), 2u);
    EXPECT_EQ(perMonth[0].localDate, QDate(2025, 3, 1));
    EXPECT_DOUBLE_EQ(perMonth[0].sum, 1000 + 200 + 500 + 100);
    EXPECT_EQ(perMonth[1].localDate, QDate(2025, 4, 1));
    EXPECT_DOUBLE_EQ(perMonth[1].sum, 200);

    // Weeks anchored on a Monday; the week of 24 March holds everything before 31 March.
    const auto weeks = StoreFixture::collection(QuantityType::stepCount, Predicate{}, cumulativeSum,
                                                Calendar::startOfDay(QDate(2025, 3, 3)), DateComponents::weeks(1));
    const auto perWeek = walk(*weeks.first, from, to);
    ASSERT_EQ(perWeek.size(), 2u);
    EXPECT_EQ(perWeek[0].localDate, QDate(2025, 3, 24));
    EXPECT_DOUBLE_EQ(perWeek[0].sum, 1700);
    // The week includes 30 March, the day of 23 hours, so it is one hour short of seven full days.
    EXPECT_EQ(perWeek[0].seconds, 7 * 86400 - 3600);
    // The 300 crosses from March into April but stays within the week that begins on Monday 31
    // March, so it is not split here.
    EXPECT_DOUBLE_EQ(perWeek[1].sum, 300);

    // The single statistic counts the samples the predicate selects, whole.
    const auto [total, failure] = statistics(QuantityType::stepCount, range, cumulativeSum);
    ASSERT_TRUE(total);
    // 1000 + 200 + 500 + 300 + 0: no interval boundary is involved, so nothing is divided.
    EXPECT_DOUBLE_EQ(total->sumQuantity->doubleValue(Unit::count()), 2000);
    EXPECT_FALSE(total->averageQuantity);
}

TEST_F(Statistic, EachSetOfDiscreteOptionsGivesItsOwnFiguresAlone)
{
    const QDateTime t = utc(2025, 6, 1, 10);
    write({quantity(QuantityType::heartRate, 60, t, t),
           quantity(QuantityType::heartRate, 90, t.addSecs(60), t.addSecs(60)),
           quantity(QuantityType::heartRate, 75, t.addSecs(120), t.addSecs(120))});
    const Predicate range = Predicate::samples(t, t.addSecs(3600));
    // Runs through the seven non-empty combinations of three options. Zero is left out because
    // asking for no figure is an error, which the misuse test covers.
    for (int options = 1; options < 8; ++options) {
        // Maps the loop's bits to the option constants one by one, so the test does not depend on
        // their numeric values. With 5, average and maximum are asked for and the minimum must be
        // absent.
        const int asked =
            (options & 1 ? discreteAverage : 0) | (options & 2 ? discreteMin : 0) | (options & 4 ? discreteMax : 0);
        SCOPED_TRACE(asked);
        // Compares optionals, so a figure that was not asked for must be missing, not merely zero.
        // The expected average is (60 + 90 + 75) / 3 = 75.
        const auto expect = [&](const Statistics& s) {
            const auto value = [](const std::optional<Quantity>& q) {
                return q ? std::optional(q->doubleValue(Unit::countPerMinute())) : std::nullopt;
            };
            EXPECT_EQ(value(s.averageQuantity), asked & discreteAverage ? std::optional(75.0) : std::nullopt);
            EXPECT_EQ(value(s.minimumQuantity), asked & discreteMin ? std::optional(60.0) : std::nullopt);
            EXPECT_EQ(value(s.maximumQuantity), asked & discreteMax ? std::optional(90.0) : std::nullopt);
        };
        const auto [whole, failure] = statistics(QuantityType::heartRate, range, asked);
        ASSERT_FALSE(failure);
        ASSERT_TRUE(whole);
        expect(*whole);
        const auto hourly =
            StoreFixture::collection(QuantityType::heartRate, range, asked, t, DateComponents::hours(1));
        ASSERT_TRUE(hourly.first);
        // The three samples lie within two minutes of the anchor, so one hourly interval holds
        // them all and must give the same figures as the single statistic.
        ASSERT_EQ(hourly.first->statistics().size(), 1u);
        expect(hourly.first->statistics().front());
    }
}

TEST_F(Statistic, DiscreteStatisticsAndMisuse)
{
    const QDateTime t = utc(2025, 6, 1, 10);
    // The third heart rate comes 3700 seconds after the start and so falls in the second hour. The
    // step sample must not enter the heart figures, and it gives the step queries below data to
    // work on, so their error is about the arguments and not about an empty range.
    write({quantity(QuantityType::heartRate, 60, t, t),
           quantity(QuantityType::heartRate, 90, t.addSecs(60), t.addSecs(60)),
           quantity(QuantityType::heartRate, 75, t.addSecs(3700), t.addSecs(3700)), steps(10, t, t.addSecs(60))});
    const Predicate range = Predicate::samples(t, t.addSecs(7200));
    const int all = discreteAverage | discreteMin | discreteMax | mostRecent;

    const auto [heart, failure] = statistics(QuantityType::heartRate, range, all);
    ASSERT_FALSE(failure);
    ASSERT_TRUE(heart);
    EXPECT_DOUBLE_EQ(heart->averageQuantity->doubleValue(Unit::countPerMinute()), 75);
    EXPECT_DOUBLE_EQ(heart->minimumQuantity->doubleValue(Unit::countPerMinute()), 60);
    EXPECT_DOUBLE_EQ(heart->maximumQuantity->doubleValue(Unit::countPerMinute()), 90);
    // The latest sample by time is 75, which is neither the highest nor the lowest value.
    EXPECT_DOUBLE_EQ(heart->mostRecentQuantity->doubleValue(Unit::countPerMinute()), 75);
    EXPECT_FALSE(heart->sumQuantity);

    const auto hourly = StoreFixture::collection(QuantityType::heartRate, range, all, t, DateComponents::hours(1));
    ASSERT_TRUE(hourly.first);
    const auto perHour = hourly.first->statistics();
    ASSERT_EQ(perHour.size(), 2u);
    // The first hour holds 60 and 90: their average is 75 and the later one is 90. The second hour
    // holds the 75 alone.
    EXPECT_DOUBLE_EQ(perHour[0].averageQuantity->doubleValue(Unit::countPerMinute()), 75);
    EXPECT_DOUBLE_EQ(perHour[0].mostRecentQuantity->doubleValue(Unit::countPerMinute()), 90);
    EXPECT_DOUBLE_EQ(perHour[1].maximumQuantity->doubleValue(Unit::countPerMinute()), 75);

    struct Misuse
    {
        QuantityType type;
        int options;
    };
    // A sum of heart rates, an average of steps and an empty option set: each must be refused with
    // an error and no statistic, although matching samples exist.
    for (const auto& misuse :
         {Misuse{QuantityType::heartRate, cumulativeSum}, Misuse{QuantityType::stepCount, discreteAverage},
          Misuse{QuantityType::stepCount, statisticsNone}}) {
        const auto [none, why] = statistics(misuse.type, range, misuse.options);
        EXPECT_FALSE(none);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->code, HealthError::Code::invalidArgument);
    }
    // An interval without any component has no length to step by, so the collection is refused as
    // an invalid argument.
    const auto badInterval =
        StoreFixture::collection(QuantityType::stepCount, range, cumulativeSum, t, DateComponents{});
    EXPECT_FALSE(badInterval.first);
    EXPECT_EQ(badInterval.second->code, HealthError::Code::invalidArgument);
}

TEST_F(Statistic, NoSamplesMeansNoStatistics)
{
    write({steps(10, utc(2025, 6, 1, 10), utc(2025, 6, 1, 10, 5))});
    const Predicate empty = Predicate::samples(utc(2025, 6, 2), utc(2025, 6, 3), Predicate::strictStartDate);
    const auto [none, why] = statistics(QuantityType::stepCount, empty, cumulativeSum);
    EXPECT_FALSE(none);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->code, HealthError::Code::noData);

    // A collection answers with empty intervals instead, and never walks the centuries before the store's dates.
    const QDateTime distantPast(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    const auto [collection, failure] =
        StoreFixture::collection(QuantityType::stepCount, Predicate::samples(distantPast, utc(2025, 6, 3)),
                                 cumulativeSum, distantPast, DateComponents::days(1));
    ASSERT_FALSE(failure);
    ASSERT_TRUE(collection);
    int intervals = 0;
    int withData = 0;
    collection->enumerateStatistics(distantPast, utc(2025, 6, 2, 12), [&](const Statistics& s, bool&) {
        ++intervals;
        withData += s.sumQuantity ? 1 : 0;
    });
    // Both ends count, hence the + 1. The walk begins on 1 January 2000 even though anchor and
    // start lie in the year 1, which leaves 9285 daily intervals instead of well over 700,000.
    EXPECT_EQ(intervals, QDate(2000, 1, 1).daysTo(QDate(2025, 6, 2)) + 1);
    EXPECT_EQ(withData, 1);
    // A type with no samples at all gives a collection with an empty list, where the single
    // statistic would report noData.
    const auto [noSteps, noFailure] = StoreFixture::collection(QuantityType::flightsClimbed, Predicate{}, cumulativeSum,
                                                               utc(2025, 6, 1), DateComponents::days(1));
    ASSERT_TRUE(noSteps);
    EXPECT_TRUE(noSteps->statistics().empty());
}

// The day totals of a store full of 5-minute samples match a plain sum per local day.
TEST_F(Statistic, DayTotalsOfSimulatedMonthsMatchAPlainSum)
{
    const ZonePin pin("America/New_York"); // spans the March change
    const simulation::SimulatedHistory history;
    const QDate first(2025, 2, 20);
    const QDate last(2025, 3, 20);
    // Recording runs to the midnight after the last day, so that day is covered in full.
    const auto batch = history.record(Calendar::startOfDay(first), Calendar::startOfDay(last.addDays(1)));
    ASSERT_TRUE(device().write(batch));
    std::map<QDate, double> expected;
    for (const auto& sample : batch.quantities) {
        if (sample.type == QuantityType::stepCount)
            expected[Calendar::dayOf(sample.startDate)] += sample.quantity.doubleValue(Unit::count());
    }
    const QDateTime from = Calendar::startOfDay(first);
    const QDateTime to = Calendar::startOfDay(last.addDays(1));
    const auto [collection, failure] =
        StoreFixture::collection(QuantityType::stepCount, Predicate::samples(from, to, Predicate::strictStartDate),
                                 cumulativeSum, from, DateComponents::days(1));
    ASSERT_TRUE(collection);
    int days = 0;
    collection->enumerateStatistics(from, to.addSecs(-1), [&](const Statistics& s, bool&) {
        const QDate day = Calendar::dayOf(s.startDate);
        // A day without a sum counts as 0, and the map likewise yields 0 for a day it has not
        // seen, so days without steps compare equal. The tolerance absorbs rounding from adding in
        // a different way.
        EXPECT_NEAR(s.sumQuantity ? s.sumQuantity->doubleValue(Unit::count()) : 0, expected[day], 1e-6)
            << day.toString(Qt::ISODate).toStdString();
        ++days;
    });
    // 20 February to 20 March is 29 days. Without this count an enumeration that visited too few
    // days, or none, would pass.
    EXPECT_EQ(days, first.daysTo(last) + 1);
}
