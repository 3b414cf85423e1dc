/*
 * Checks a month's text id: 17 March 2025 gives "3/2025", with the day dropped, and two Januaries
 * differ by year.
 */
#include "app/history/HistoryMonths.h"

#include <gtest/gtest.h>

namespace vexlo::history {
namespace {

TEST(HistoryMonths, ScrollIdHasNoLeadingZeroAndTheFullYear)
{
    EXPECT_EQ(monthScrollId(QDate(2025, 3, 17)), "3/2025");
    EXPECT_EQ(monthScrollId(QDate(2024, 12, 1)), "12/2024");
    EXPECT_NE(monthScrollId(QDate(2024, 1, 1)), monthScrollId(QDate(2025, 1, 1)));
}

} // namespace
} // namespace vexlo::history
