#include "app/foundation/DayCalendar.h"

#include "tests/app/steps/DataTestSupport.h"

#include <gtest/gtest.h>

using namespace vexlo;

TEST(DayCalendar, DaysAcrossDaylightSavingChangesAreCalendarDays)
{
    test::PinnedZone berlin("Europe/Berlin");
    const DayCalendar calendar = DayCalendar::current();
    struct Case
    {
        QDate day;
        qint64 hours;
    };
    const Case cases[] = {{{2025, 3, 30}, 23}, {{2025, 10, 26}, 25}, {{2025, 6, 1}, 24}};
    for (const Case& c : cases) {
        const QDateTime start = calendar.startOfDay(c.day);
        const QDateTime noon(c.day, QTime(12, 0), calendar.zone());
        EXPECT_EQ(calendar.startOfDay(noon), start);
        EXPECT_EQ(start.secsTo(calendar.endOfDayExclusive(noon)), c.hours * 3600) << c.day.toString().toStdString();
        EXPECT_EQ(calendar.endOfDay(noon), calendar.endOfDayExclusive(noon).addMSecs(-1));
        // Late in the evening UTC is already the next day; the calendar day is the local one.
        EXPECT_EQ(calendar.dayOf(QDateTime(c.day, QTime(23, 30), calendar.zone())), c.day);
    }
    // Adding a day keeps the wall-clock time across the change.
    const QDateTime before(QDate(2025, 3, 29), QTime(10, 0), calendar.zone());
    EXPECT_EQ(calendar.addDays(before, 1), QDateTime(QDate(2025, 3, 30), QTime(10, 0), calendar.zone()));
    EXPECT_EQ(calendar.hourOf(QDateTime(QDate(2025, 3, 30), QTime(3, 0), calendar.zone())), 3);
}

TEST(DayCalendar, WeekStartsOnSundayOrMonday)
{
    struct Case
    {
        QDate day;
        const char* weekStartsOn;
        QDate expected;
    };
    const Case cases[] = {
        {{2025, 3, 9}, "Sunday", {2025, 3, 9}},   // a Sunday stays
        {{2025, 3, 9}, "Monday", {2025, 3, 3}},   // a Sunday belongs to the Monday six days before
        {{2025, 3, 10}, "Monday", {2025, 3, 10}}, // a Monday stays
        {{2025, 3, 15}, "Sunday", {2025, 3, 9}},  // a Saturday
        {{2025, 3, 12}, "anything", {2025, 3, 10}}, {{2025, 1, 1}, "Sunday", {2024, 12, 29}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayCalendar::weekStartDay(c.day, QString::fromLatin1(c.weekStartsOn)), c.expected)
            << c.day.toString().toStdString() << " " << c.weekStartsOn;

    test::PinnedZone berlin("Europe/Berlin");
    const DayCalendar calendar = DayCalendar::current();
    const QDateTime wednesday(QDate(2025, 4, 2), QTime(15, 30), calendar.zone());
    EXPECT_EQ(calendar.weekStart(wednesday, QStringLiteral("Monday")),
              QDateTime(QDate(2025, 3, 31), QTime(15, 30), calendar.zone()))
        << "the time of day is kept across the change of the clocks";
}

TEST(DayCalendar, KeysAndMonths)
{
    EXPECT_EQ(DayCalendar::dayKey(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
    EXPECT_EQ(DayCalendar::dayKey(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
    EXPECT_EQ(DayCalendar::dayKey(QDate(1, 1, 1)), QStringLiteral("0001-01-01"));
    EXPECT_EQ(DayCalendar::monthKey(QDate(2025, 3, 31)), QStringLiteral("2025-03"));
    const DayCalendar calendar = DayCalendar::current();
    EXPECT_EQ(calendar.datesOfMonth(2, 2024).size(), 29);
    EXPECT_EQ(calendar.datesOfMonth(2, 2025).size(), 28);
    EXPECT_EQ(calendar.datesOfMonth(13, 2025).size(), 0);
    EXPECT_EQ(calendar.datesOfMonth(3, 2025).first(), calendar.startOfDay(QDate(2025, 3, 1)));
    EXPECT_EQ(calendar.dayKey(QDateTime(QDate(2025, 3, 7), QTime(23, 59), calendar.zone())),
              QStringLiteral("2025-03-07"));
}
