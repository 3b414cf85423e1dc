/*
 * Shows that the start of a week and its label follow the stored first weekday: Sunday 9 March
 * 2025 starts its own week by default, but under Monday it closes March 3-9.
 */
#include "SettingsTestSupport.h"
#include "tests/support/TestPrinting.h"

#include "app/settings/SettingsCalendar.h"

using namespace vexlo;

TEST_F(SettingsFixture, StartOfWeekReadsTheSetting)
{
    const QDateTime sunday({2025, 3, 9}, {10, 0}, QTimeZone::utc());
    EXPECT_EQ(startOfWeek(sunday), sunday);
    Settings::weekStartsOn().write(QStringLiteral("Monday"));
    EXPECT_EQ(startOfWeek(sunday), QDateTime({2025, 3, 3}, {10, 0}, QTimeZone::utc()));
    EXPECT_EQ(weekRangeLabel(sunday), "March 3-9");
    EXPECT_EQ(weekRangeLabel(QDateTime({2025, 3, 2}, {10, 0}, QTimeZone::utc())), "Feb 24 - Mar 2");
}
