#include "app/steps/PremiumBadgeTier.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vexlo;
using Tier = PremiumBadgeTier;

namespace {

const char* nameOf(std::optional<Tier> tier)
{
    static const char* const names[] = {"bronze", "silver", "gold", "platinum", "emerald", "ruby", "diamond"};
    return tier ? names[static_cast<int>(*tier)] : "none";
}

} // namespace

TEST(PremiumBadgeTier, TierAndNextTierAtEveryEdge)
{
    struct Case
    {
        qint64 days;
        std::optional<Tier> tier;
        std::optional<Tier> next;
    };
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), std::nullopt, Tier::bronze},
        {-1, std::nullopt, Tier::bronze},
        {0, std::nullopt, Tier::bronze},
        {6, std::nullopt, Tier::bronze},
        {7, Tier::bronze, Tier::silver}, // a reached threshold is never next
        {13, Tier::bronze, Tier::silver},
        {14, Tier::silver, Tier::gold},
        {29, Tier::silver, Tier::gold},
        {30, Tier::gold, Tier::platinum},
        {59, Tier::gold, Tier::platinum},
        {60, Tier::platinum, Tier::emerald},
        {99, Tier::platinum, Tier::emerald},
        {100, Tier::emerald, Tier::ruby},
        {199, Tier::emerald, Tier::ruby},
        {200, Tier::ruby, Tier::diamond},
        {364, Tier::ruby, Tier::diamond},
        {365, Tier::diamond, std::nullopt},
        {1000, Tier::diamond, std::nullopt},
        {std::numeric_limits<qint64>::max(), Tier::diamond, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.days << " days");
        EXPECT_STREQ(nameOf(BadgeTiers::tier(c.days)), nameOf(c.tier));
        EXPECT_STREQ(nameOf(BadgeTiers::nextTier(c.days)), nameOf(c.next));
    }
}

TEST(PremiumBadgeTier, TableOfNamesThresholdsAndColours)
{
    struct Row
    {
        Tier tier;
        qint64 days;
        const char* name;
        const char* light;
        const char* mid;
        const char* dark;
    };
    const Row rows[] = {
        {Tier::bronze, 7, "Bronze", "E4B48C", "C07848", "7C4028"},
        {Tier::silver, 14, "Silver", "D4D8E0", "98A0AC", "5C6470"},
        {Tier::gold, 30, "Gold", "F0D070", "D4A030", "9C7418"},
        {Tier::platinum, 60, "Platinum", "D4CCE4", "A498BC", "685478"},
        {Tier::emerald, 100, "Emerald", "68C898", "2C8C5C", "1C5438"},
        {Tier::ruby, 200, "Ruby", "EC7888", "C03048", "7C2030"},
        {Tier::diamond, 365, "Diamond", "8CB0E8", "4870B0", "1C3060"},
    };
    const QList<Tier> all = BadgeTiers::allTiers();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(all[static_cast<qsizetype>(i)], row.tier);
        EXPECT_EQ(BadgeTiers::rawValue(row.tier), static_cast<int>(i));
        EXPECT_EQ(BadgeTiers::minimumDays(row.tier), row.days);
        EXPECT_EQ(BadgeTiers::displayName(row.tier), QString::fromLatin1(row.name));
        EXPECT_EQ(BadgeTiers::lightHex(row.tier), QString::fromLatin1(row.light));
        EXPECT_EQ(BadgeTiers::midHex(row.tier), QString::fromLatin1(row.mid));
        EXPECT_EQ(BadgeTiers::darkHex(row.tier), QString::fromLatin1(row.dark));
        // A tier is earned exactly at its own threshold.
        EXPECT_EQ(BadgeTiers::tier(row.days), row.tier);
        EXPECT_NE(BadgeTiers::tier(row.days - 1), row.tier);
    }
}

TEST(PremiumBadgeTier, FromRawAcceptsZeroToSixOnly)
{
    for (qint64 raw = 0; raw <= 6; ++raw)
        EXPECT_EQ(BadgeTiers::fromRaw(raw), BadgeTiers::allTiers()[raw]) << raw;
    for (qint64 raw : {qint64(-1), qint64(7), qint64(100), std::numeric_limits<qint64>::min()})
        EXPECT_FALSE(BadgeTiers::fromRaw(raw).has_value()) << raw;
}
