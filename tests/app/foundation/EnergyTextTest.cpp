// Kilocalories: one rounding and the locale's grouping wherever a figure of energy is written.
#include "app/foundation/EnergyText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexlo;

TEST(EnergyText, WholeKilocaloriesRoundToTheNearestAndGroup)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case
    {
        double kilocalories;
        const char* text;
    };
    // Ties go to even in both directions, 88.5 down and 89.5 up, so halves do not push figures
    // upward overall.
    const Case cases[]{
        {88.6, "89"}, {88.4, "88"}, {88.5, "88"}, // an exact half goes to the even neighbour
        {89.5, "90"}, {0, "0"},     {0.4, "0"},   {-3.7, "-4"}, {2761.2, "2,761"}, {1234567.0, "1,234,567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kilocaloriesText(c.kilocalories, english), c.text) << c.kilocalories;
    // The grouping sign comes from the locale passed in, so German writes a point where English
    // writes a comma.
    EXPECT_EQ(kilocaloriesText(2761.2, QLocale(QLocale::German, QLocale::Germany)), "2.761");
}

TEST(EnergyText, AFigureThatIsNoRealOneReadsTheCallersPlaceholder)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Without a third argument the placeholder is "0".
    EXPECT_EQ(kilocaloriesText(std::nan(""), english), "0");
    EXPECT_EQ(kilocaloriesText(std::numeric_limits<double>::infinity(), english, "\u2014"), "\u2014");
    // 1e300 is finite, yet it takes the placeholder as well: being finite is not enough, the size
    // has to be usable too.
    EXPECT_EQ(kilocaloriesText(1e300, english, "\u2014"), "\u2014");
    EXPECT_EQ(kilocaloriesText(-1e300, english, "-"), "-");
}
