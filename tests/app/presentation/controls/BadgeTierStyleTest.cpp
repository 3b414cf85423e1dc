// The colours the badge tiers fill with, for the views and for a streak length.
#include "app/presentation/controls/BadgeTierStyle.h"
#include "app/presentation/weather/WeatherGlyphs.h"
#include "app/settings/WeatherCondition.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::presentation;

TEST(BadgeTierStyle, TierColoursAreTheTableHexesTopToBottom)
{
    const auto gold = tierColors(PremiumBadgeTier::gold);
    EXPECT_EQ(gold[0], QColor(0xF0, 0xD0, 0x70));
    EXPECT_EQ(gold[1], QColor(0xD4, 0xA0, 0x30));
    EXPECT_EQ(gold[2], QColor(0x9C, 0x74, 0x18));
    for (PremiumBadgeTier tier : BadgeTiers::allTiers()) {
        for (const QColor& color : tierColors(tier))
            EXPECT_EQ(color.alpha(), 255) << BadgeTiers::displayName(tier).toStdString();
    }
}

TEST(BadgeTierStyle, LaurelStyleForAStreak)
{
    const QColor grey = unearnedBadgeColor();
    EXPECT_EQ(grey.rgb(), QColor(0x8E, 0x8E, 0x93).rgb());
    EXPECT_NEAR(grey.alphaF(), 0.4, 0.005);
    struct Case
    {
        qint64 days;
        std::optional<PremiumBadgeTier> tier;
    };
    const Case cases[] = {
        {-5, std::nullopt},
        {0, std::nullopt},
        {6, std::nullopt},
        {7, PremiumBadgeTier::bronze},
        {29, PremiumBadgeTier::silver},
        {364, PremiumBadgeTier::ruby},
        {365, PremiumBadgeTier::diamond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const QList<QColor> style = laurelStyle(c.days);
        if (!c.tier) {
            EXPECT_EQ(style, QList<QColor>{grey});
            continue;
        }
        const auto colors = tierColors(*c.tier);
        EXPECT_EQ(style, (QList<QColor>{colors[0], colors[1], colors[2]}));
    }
}

TEST(BadgeTierStyle, BadgeFillAndDaysForQml)
{
    BadgeTierStyle style;
    const QVariantList unearnedBronze = style.fill(0, false);
    const QVariantList unearnedDiamond = style.fill(6, false);
    ASSERT_EQ(unearnedBronze.size(), 1);
    EXPECT_EQ(unearnedBronze, unearnedDiamond); // every unearned badge shows the same grey
    const QVariantList ruby = style.fill(5, true);
    ASSERT_EQ(ruby.size(), 3);
    EXPECT_EQ(ruby[1].value<QColor>(), QColor(0xC0, 0x30, 0x48));
    EXPECT_EQ(style.fill(7, true), unearnedBronze); // no tier: drawn unearned
    EXPECT_TRUE(style.tierColors(-1).isEmpty());

    const char* const days[] = {"7", "14", "30", "60", "100", "200", "365"};
    ASSERT_EQ(BadgeTierStyle::count(), 7);
    for (int tier = 0; tier < 7; ++tier)
        EXPECT_EQ(style.daysText(tier), QString::fromLatin1(days[tier])) << tier;
    EXPECT_EQ(style.daysText(7), QString());
    EXPECT_EQ(style.displayName(3), QStringLiteral("Platinum"));
}

TEST(WeatherGlyphs, EmojiOfEveryConditionAndUnknownOnes)
{
    EXPECT_EQ(weatherEmoji(QStringLiteral("blizzard")), QStringLiteral(u"\u2744\uFE0F"));
    EXPECT_EQ(weatherEmoji(QStringLiteral("breezy")), QStringLiteral(u"\U0001F343"));
    // A condition the service adds later, a wrong case and no condition at all show the question mark.
    for (const char* raw : {"volcanicAsh", "Blizzard", ""})
        EXPECT_EQ(weatherEmoji(QString::fromLatin1(raw)), QStringLiteral(u"\u2753")) << raw;
    for (const QString& raw : rawValues<WeatherCondition>()) {
        EXPECT_FALSE(weatherEmoji(raw).isEmpty()) << raw.toStdString();
        EXPECT_NE(weatherEmoji(raw), QStringLiteral(u"\u2753")) << raw.toStdString();
    }
}

TEST(WeatherGlyphs, LegalAddressIsAnHttpsPageOfTheService)
{
    const QUrl address = WeatherGlyphs::legalAddress();
    EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    EXPECT_EQ(address.host(), QStringLiteral("open-meteo.com"));
    EXPECT_FALSE(address.path().isEmpty());
}
