// The colours the badge tiers fill with, for the views and for a streak length.
#include "app/presentation/controls/BadgeTierStyle.h"
#include "app/presentation/weather/WeatherGlyphs.h"
#include "app/settings/WeatherCondition.h"
#include "platform/ui/style/Colors.h"

#include "tests/support/TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexlo;
using namespace vexlo::presentation;

TEST(BadgeTierStyle, TierColoursAreTheTableHexesTopToBottom)
{
    const auto gold = tierColors(PremiumBadgeTier::gold);
    EXPECT_EQ(gold[0], QColor(0xF0, 0xD0, 0x70));
    EXPECT_EQ(gold[1], QColor(0xD4, 0xA0, 0x30));
    EXPECT_EQ(gold[2], QColor(0x9C, 0x74, 0x18));
    // Every tier has to be opaque. The exact hexes are spelled out for gold above, and the middle
    // colour of ruby is checked in the QML test below.
    for (PremiumBadgeTier tier : BadgeTiers::allTiers()) {
        for (const QColor& color : tierColors(tier))
            EXPECT_EQ(color.alpha(), 255) << BadgeTiers::displayName(tier).toStdString();
    }
}

namespace {

/// `top` drawn over the opaque `ground`.
QColor over(const QColor& top, const QColor& ground)
{
    // Each channel is mixed by the alpha of `top`: 0.5 at alpha 0.4 over 1.0 gives 0.5 * 0.4 + 1.0
    // * 0.6 = 0.8. The result is opaque, because fromRgbF is called without an alpha.
    const double a = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * a + ground.redF() * (1 - a)),
                            static_cast<float>(top.greenF() * a + ground.greenF() * (1 - a)),
                            static_cast<float>(top.blueF() * a + ground.blueF() * (1 - a)));
}

// Contrast ratio from 1 for equal colours up to 21 for black on white (1.05 / 0.05). The order of
// the arguments does not matter. Alpha is ignored, so a translucent colour has to go through
// over() first.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB curve, since the weights in the next line hold for linear light. They
        // add up to 1, so white has luminance 1.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

} // namespace

TEST(BadgeTierStyle, TheUnearnedGreyReadsOnTheGroundsOfItsAppearance)
{
    // Light keeps the faint grey at 0.4; dark needs a stronger one, since 0.4 all but vanished on the dark card.
    const QColor light = unearnedBadgeColor(false);
    // QColor::rgb() leaves the alpha out of the comparison, so the opacity is checked separately,
    // with room for rounding to 8 bits.
    EXPECT_EQ(light.rgb(), QColor(0x8E, 0x8E, 0x93).rgb());
    EXPECT_NEAR(light.alphaF(), 0.4, 0.005);

    const QColor dark = unearnedBadgeColor(true);
    EXPECT_NE(dark, light);
    // The grey is translucent, so what the eye sees changes with the ground, and the limits must
    // hold on each of them.
    for (const char* ground : {"cardBackground", "appBackground", "secondarySystemBackground"}) {
        SCOPED_TRACE(ground);
        const QColor lightGround = ui::Colors::value(QString::fromLatin1(ground), false);
        const QColor darkGround = ui::Colors::value(QString::fromLatin1(ground), true);
        const double darkContrast = contrast(over(dark, darkGround), darkGround);
        // The checks from here on form a window. The dark grey must reach 3.0 and beat the light
        // one on its own ground, yet stay below opaque systemGray. Raising its alpha to satisfy
        // the first two can break the last.
        EXPECT_GE(darkContrast, 3.0) << "a shape's contrast against its ground";
        EXPECT_GT(darkContrast, contrast(over(light, lightGround), lightGround));
        // Still plainly unearned: fainter than the plain grey would be.
        EXPECT_LT(darkContrast, contrast(ui::Colors::value(QStringLiteral("systemGray"), true), darkGround));
    }
}

TEST(BadgeTierStyle, LaurelStyleForAStreak)
{
    struct Case
    {
        qint64 days;
        std::optional<PremiumBadgeTier> tier;
    };
    // The rows sit on the edges of the tiers: 6 and 7 show that a threshold counts as reached on
    // its own day, 29 is still silver because the next tier starts at 30, and 364 and 365 split
    // ruby from diamond. Negative streaks fall in with zero.
    const Case cases[] = {
        {-5, std::nullopt},
        {0, std::nullopt},
        {6, std::nullopt},
        {7, PremiumBadgeTier::bronze},
        {29, PremiumBadgeTier::silver},
        {364, PremiumBadgeTier::ruby},
        {365, PremiumBadgeTier::diamond},
    };
    for (const bool dark : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.days << (dark ? " dark" : " light"));
            const QList<QColor> style = laurelStyle(c.days, dark);
            if (!c.tier) {
                // An unearned laurel is a list of one colour, an earned one a list of three, so
                // the length differs as well as the colours.
                EXPECT_EQ(style, QList<QColor>{unearnedBadgeColor(dark)});
                continue;
            }
            // Earned tiers keep their colours in both appearances.
            const auto colors = tierColors(*c.tier);
            // The extra parentheses are needed: the preprocessor does not see braces as grouping
            // and would split the macro's arguments at the commas.
            EXPECT_EQ(style, (QList<QColor>{colors[0], colors[1], colors[2]}));
        }
    }
}

TEST(BadgeTierStyle, BadgeFillAndDaysForQml)
{
    BadgeTierStyle style;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The arguments are the tier's index, whether it is earned, and the dark appearance. Index
        // 0 is bronze and 6 is diamond.
        const QVariantList unearnedBronze = style.fill(0, false, dark);
        const QVariantList unearnedDiamond = style.fill(6, false, dark);
        // ASSERT rather than EXPECT, since the test must stop before it indexes into a list that
        // is too short.
        ASSERT_EQ(unearnedBronze.size(), 1);
        EXPECT_EQ(unearnedBronze, unearnedDiamond); // every unearned badge shows the same grey
        EXPECT_EQ(unearnedBronze[0].value<QColor>(), unearnedBadgeColor(dark));
        const QVariantList ruby = style.fill(5, true, dark);
        ASSERT_EQ(ruby.size(), 3);
        EXPECT_EQ(ruby[1].value<QColor>(), QColor(0xC0, 0x30, 0x48));
        // Index 7 is one past the last tier, so even with earned set it falls back to the grey.
        // tierColors(-1) below gives an empty list instead.
        EXPECT_EQ(style.fill(7, true, dark), unearnedBronze); // no tier: drawn unearned
        EXPECT_EQ(style.laurelStyle(3, dark), unearnedBronze);
    }
    EXPECT_TRUE(style.tierColors(-1).isEmpty());

    // The streak days of each tier in index order, the same thresholds the laurel cases above rest
    // on. The count is asserted first, so the loop stays within both the table and the tiers.
    const char* const days[] = {"7", "14", "30", "60", "100", "200", "365"};
    ASSERT_EQ(BadgeTierStyle::count(), 7);
    for (int tier = 0; tier < 7; ++tier)
        EXPECT_EQ(style.daysText(tier), QString::fromLatin1(days[tier])) << tier;
    EXPECT_EQ(style.daysText(7), QString());
    EXPECT_EQ(style.displayName(3), QStringLiteral("Platinum"));
}

TEST(WeatherGlyphs, EmojiOfEveryConditionAndUnknownOnes)
{
    // U+FE0F asks for the emoji form of the snowflake and is part of the expected string, so
    // leaving it out of the glyph table fails here.
    EXPECT_EQ(weatherEmoji(QStringLiteral("blizzard")), QStringLiteral(u"\u2744\uFE0F"));
    EXPECT_EQ(weatherEmoji(QStringLiteral("breezy")), QStringLiteral(u"\U0001F343"));
    // A condition the service adds later, a wrong case and no condition at all show the question mark.
    for (const char* raw : {"volcanicAsh", "Blizzard", ""})
        EXPECT_EQ(weatherEmoji(QString::fromLatin1(raw)), QStringLiteral(u"\u2753")) << raw;
    // Runs over the raw values of the enum, so a condition added there without an emoji of its own
    // fails by showing the question mark.
    for (const QString& raw : rawValues<WeatherCondition>()) {
        EXPECT_FALSE(weatherEmoji(raw).isEmpty()) << raw.toStdString();
        EXPECT_NE(weatherEmoji(raw), QStringLiteral(u"\u2753")) << raw.toStdString();
    }
}

TEST(WeatherGlyphs, LegalAddressIsAnHttpsPageOfTheService)
{
    // The path need only be present, so the page may move within the site, but the host must match
    // exactly, without a subdomain.
    const QUrl address = WeatherGlyphs::legalAddress();
    EXPECT_EQ(address.scheme(), QStringLiteral("https"));
    EXPECT_EQ(address.host(), QStringLiteral("open-meteo.com"));
    EXPECT_FALSE(address.path().isEmpty());
}
