// The stored days by month: rows in the store's order in the zone asked for, and the store's one index kept
// until its days or the zone change.
#include "app/steps/StepMonthIndex.h"
#include "app/steps/DataStore.h"

#include "tests/app/steps/DataTestSupport.h"
#include "tests/app/steps/FakeHealthStore.h"
#include "tests/support/NoStoreServices.h"

#include <gtest/gtest.h>

namespace vexlo {
namespace {

QDateTime utcAt(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

TEST(StepMonthIndex, RowsFallInTheMonthsOfTheZoneInTheStoresOrder)
{
    const QList<StepDailyRecord> records{
        test::day(utcAt(2024, 12, 31, 22, 59), 1), // Berlin: still 31 December
        test::day(utcAt(2024, 12, 31, 23, 0), 2),  // Berlin: 1 January
        test::day(utcAt(2025, 1, 15, 12), 3),
        test::day(QDateTime(), 4), // no date: in no month
        test::day(utcAt(2024, 12, 2, 12), 5),
        test::day(utcAt(2025, 3, 30, 22, 30), 6), // after the spring change: 31 March, 00:30
        test::day(utcAt(2025, 3, 31, 22, 30), 7), // 1 April, 00:30
    };
    struct Case
    {
        const char* zone;
        QHash<QDate, QList<qsizetype>> rows;
    };
    const QList<Case> cases{
        {"UTC", {{QDate(2024, 12, 1), {0, 1, 4}}, {QDate(2025, 1, 1), {2}}, {QDate(2025, 3, 1), {5, 6}}}},
        {"Europe/Berlin",
         {{QDate(2024, 12, 1), {0, 4}},
          {QDate(2025, 1, 1), {1, 2}},
          {QDate(2025, 3, 1), {5}},
          {QDate(2025, 4, 1), {6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const StepMonthIndex index(records, QTimeZone(c.zone));
        EXPECT_EQ(index.rowsByMonth(), c.rows);
        EXPECT_TRUE(index.indexes(index.records(), QTimeZone(c.zone)));
    }
}

TEST(StepMonthIndex, IndexesOnlyTheVeryListItWasBuiltFromInItsZone)
{
    const QList<StepDailyRecord> records{test::day(utcAt(2025, 1, 2, 12), 1)};
    const StepMonthIndex index(records, QTimeZone::utc());
    EXPECT_TRUE(index.indexes(records, QTimeZone::utc()));
    EXPECT_FALSE(index.indexes(records, QTimeZone("Europe/Berlin")));
    QList<StepDailyRecord> equal{test::day(utcAt(2025, 1, 2, 12), 1)};
    EXPECT_FALSE(index.indexes(equal, QTimeZone::utc())) << "an equal list of its own is not known to be unchanged";
    QList<StepDailyRecord> changed = records;
    changed[0].stepCount = 2;
    EXPECT_FALSE(index.indexes(changed, QTimeZone::utc()));
    EXPECT_EQ(index.records().first().stepCount, 1) << "the indexed list is not changed by a change of a copy";
}

TEST(StepMonthIndex, TheStoreKeepsOneIndexUntilItsDaysOrTheZoneChange)
{
    test::FakeHealthStore health;
    DataStore store(health, test::noStepStoreServices());
    store.setStepDailyRecords({test::day(utcAt(2025, 1, 31, 23, 30), 100)});
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone berlin("Europe/Berlin");

    const auto first = store.stepMonthIndex(utc);
    EXPECT_EQ(store.stepMonthIndex(utc), first);
    EXPECT_EQ(first->rowsByMonth().keys(), QList<QDate>{QDate(2025, 1, 1)});

    const auto inBerlin = store.stepMonthIndex(berlin);
    EXPECT_NE(inBerlin, first);
    EXPECT_EQ(inBerlin->rowsByMonth().keys(), QList<QDate>{QDate(2025, 2, 1)});

    QList<StepDailyRecord> records = store.stepDailyRecords();
    records.append(test::day(utcAt(2025, 3, 3, 12), 200));
    store.setStepDailyRecords(records);
    const auto afterChange = store.stepMonthIndex(berlin);
    EXPECT_NE(afterChange, inBerlin);
    EXPECT_EQ(afterChange->rowsByMonth().value(QDate(2025, 3, 1)), QList<qsizetype>{1});
    EXPECT_EQ(afterChange->records().size(), 2);
    EXPECT_EQ(inBerlin->records().size(), 1) << "a reader holding the old index keeps the old days";
}

} // namespace
} // namespace vexlo
