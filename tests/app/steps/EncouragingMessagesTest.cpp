/*
 * Follows an encouraging message from progress to text: steps over goal select a band, the band
 * selects a contiguous range of key ordinals, a key is picked from that range, and its text is
 * filled with numbers. Two ways of picking are covered. `select` draws at random, while
 * `shownDailyKey` replaces an outdated stored key with the same one each time. Keys are also
 * checked to survive conversion to a name and back.
 */
#include "app/steps/EncouragingMessageKey.h"
#include "app/steps/StepDailyRecord.h"
#include "app/steps/StepMessages.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexlo;

TEST(EncouragingMessages, EveryCaseRoundTripsByName)
{
    // Walks every ordinal from 0 to the count less one. Two keys sharing a name would fail here,
    // since that name can lead back to only one of them.
    for (int i = 0; i < encouragingMessageKeyCount; ++i) {
        const EncouragingMessageKey key = EncouragingMessages::fromOrdinal(i);
        EXPECT_EQ(EncouragingMessages::ordinal(key), i);
        EXPECT_EQ(EncouragingMessages::fromRawValue(EncouragingMessages::rawValue(key)), key) << i;
    }
    EXPECT_EQ(EncouragingMessages::rawValue(EncouragingMessageKey::empty), QStringLiteral("empty"));
    EXPECT_EQ(EncouragingMessages::rawValue(EncouragingMessageKey::dailyJourneyStarts),
              QStringLiteral("dailyJourneyStarts"));
    // The weekly keys start at 100 and the monthly ones at 130. Inserting a key before them shifts
    // these numbers and the ranges expected in the selection test.
    EXPECT_EQ(EncouragingMessages::ordinal(EncouragingMessageKey::weeklyJustStarted), 100);
    EXPECT_EQ(EncouragingMessages::ordinal(EncouragingMessageKey::monthlyJustStarted), 130);
    // Lookup by name is case sensitive: a capital D is enough to find nothing.
    EXPECT_FALSE(EncouragingMessages::fromRawValue(u"DailyJourneyStarts"));
    EXPECT_FALSE(EncouragingMessages::fromRawValue(u""));
}

TEST(EncouragingMessages, BandsOpenAtTheirLowerBound)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A bound belongs to the band it opens: 0.2499 is band 0 and 0.25 is band 1, with further
    // steps at 0.5, 0.75, 1.0 and 1.5. NaN and infinity, which floating-point division by a zero
    // goal yields, land in the last band, and negative progress lands in the first.
    const std::pair<double, int> cases[] = {{0, 0},    {0.2499, 0}, {0.25, 1}, {0.4999, 1}, {0.5, 2},
                                            {0.75, 3}, {0.99, 3},   {1.0, 4},  {1.49, 4},   {1.5, 5},
                                            {9, 5},    {nan, 5},    {inf, 5},  {-1, 0}};
    for (const auto& [progress, band] : cases)
        EXPECT_EQ(EncouragingMessages::band(progress), band) << progress;
}

TEST(EncouragingMessages, SelectionDrawsFromTheBandsPool)
{
    struct Case
    {
        MessageFamily family;
        qint64 steps;
        qint64 goal;
        int first;
        int last;
    };
    // The last two columns are the inclusive ordinal range of the expected pool. For example, 2500
    // of 10000 is exactly 0.25, so band 1 with ordinals 9 to 33, and 200000 of 310000 is 0.65, so
    // band 2 of the monthly keys, 140 to 144. A goal of 0 gives the last daily pool, even with 0
    // steps.
    const Case cases[] = {
        {MessageFamily::daily, 2500, 10000, 9, 33},         {MessageFamily::daily, 10000, 10000, 74, 86},
        {MessageFamily::daily, 15000, 10000, 87, 99},       {MessageFamily::daily, 0, 0, 87, 99},
        {MessageFamily::daily, 100, 10000, 0, 8},           {MessageFamily::daily, 9000, 10000, 59, 73},
        {MessageFamily::weekly, 70000, 70000, 120, 124},    {MessageFamily::weekly, 0, 70000, 100, 104},
        {MessageFamily::monthly, 465000, 310000, 155, 159}, {MessageFamily::monthly, 200000, 310000, 140, 144},
    };
    for (const Case& c : cases) {
        QSet<int> seen;
        // Repeats the draw because one pick could fall inside the range by luck. The smallest
        // range here holds 5 keys, so 300 random draws giving a single key is practically
        // impossible.
        for (int draw = 0; draw < 300; ++draw) {
            const int ordinal = EncouragingMessages::ordinal(EncouragingMessages::select(c.family, c.steps, c.goal));
            EXPECT_GE(ordinal, c.first);
            EXPECT_LE(ordinal, c.last);
            seen.insert(ordinal);
        }
        EXPECT_GT(seen.size(), 1) << "the pick is random within the pool";
    }
    const auto pool = EncouragingMessages::pool(MessageFamily::weekly, 5);
    EXPECT_EQ(pool.firstOrdinal, EncouragingMessages::ordinal(EncouragingMessageKey::weeklyLegendaryExtra));
}

TEST(EncouragingMessages, RenderingFillsNumbersInTheCurrentLocale)
{
    using K = EncouragingMessageKey;
    struct Case
    {
        K key;
        std::optional<qint64> goal;
        std::optional<qint64> extra;
        std::optional<qint64> remaining;
        QString expected;
    };
    // The three optional numbers are goal, extra and remaining. A line ignores those it has no
    // place for: `dailyOnYourWay` shows 12,500 and not the 10000 remaining. A number that is
    // needed but absent leaves a gap, hence the double space in "Just  steps", and the plural
    // form. Exactly 1 takes the singular, and a negative extra is printed with its sign.
    const Case cases[] = {
        {K::dailyIncredibleBonus, 10000, 2000, std::nullopt, QStringLiteral("Incredible! 10,000 + 2,000 bonus! 🎁")},
        {K::dailySoCloseRemaining, 10000, std::nullopt, 500, QStringLiteral("So close! Just 500 steps to go! 👑")},
        {K::dailySoCloseRemaining, 10000, std::nullopt, std::nullopt, QStringLiteral("So close! Just  steps to go! 👑")},
        {K::dailySoCloseRemaining, 10000, std::nullopt, 1, QStringLiteral("So close! Just 1 step to go! 👑")},
        {K::dailyOnlyStepsLeft, 10000, std::nullopt, 1, QStringLiteral("Only 1 step left! 💯")},
        {K::dailyOnlyStepsLeft, 10000, std::nullopt, 1106, QStringLiteral("Only 1,106 steps left! 💯")},
        {K::dailyJustStepsToVictory, 10000, std::nullopt, 1, QStringLiteral("Just 1 step to victory! 🚀")},
        {K::dailyMindBlowingExtra, 10000, 1, std::nullopt, QStringLiteral("Mind-blowing! 1 extra step! 🧠")},
        {K::weeklyLegendaryExtra, std::nullopt, 1, std::nullopt, QStringLiteral("Legendary week! 1 extra step! 👑")},
        {K::dailyOnYourWay, 12500, std::nullopt, 10000, QStringLiteral("You're on your way to 12,500 steps! 🚀")},
        {K::weeklyLegendaryExtra, std::nullopt, 35000, std::nullopt,
         QStringLiteral("Legendary week! 35,000 extra steps! 👑")},
        {K::monthlyLegendaryExtra, std::nullopt, -1200, std::nullopt,
         QStringLiteral("Legendary month! -1,200 extra steps! 👑")},
        {K::dailyJourneyStarts, 10000, std::nullopt, 9000,
         QStringLiteral("Every journey starts with a single step! 🚶")},
        {K::empty, 10000, 5, 5, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncouragingMessages::localizedText(c.key, c.goal, c.extra, c.remaining), c.expected)
            << EncouragingMessages::rawValue(c.key).toStdString();
    // Compares the characters, since these are C strings and comparing pointers would prove
    // nothing.
    EXPECT_STREQ(EncouragingMessages::translatorComment(K::dailyIncredibleBonus),
                 "Encouraging message with step goal and extra");
    EXPECT_STREQ(EncouragingMessages::translatorComment(K::dailyFiftyPercent), "Encouraging message at 50% of goal");
    EXPECT_STREQ(EncouragingMessages::translatorComment(K::weeklyGoalsObliterated), "Weekly message for 150%+");
}

TEST(EncouragingMessages, AStoredLineThatNoLongerFitsTheDayGivesWayToOneOfItsBand)
{
    using K = EncouragingMessageKey;
    // A line of the last quarter before the goal, picked while the day was short of it.
    StepDailyRecord met;
    // 9341 of 9000 is 1.04, which is band 4, while the stored key belongs to band 3.
    met.stepCount = 9341;
    met.messageKey = K::dailyTasteVictory;
    const QString shown = met.messageText(9000);
    EXPECT_NE(shown, QStringLiteral("You can taste that 9,000 victory! 🏆"));
    const K key = StepMessages::shownDailyKey(K::dailyTasteVictory, 9341, 9000);
    const EncouragingMessages::Pool metPool = EncouragingMessages::pool(MessageFamily::daily, 4);
    // The pool is a half-open range, from its first ordinal up to but not including first plus
    // count.
    EXPECT_GE(EncouragingMessages::ordinal(key), metPool.firstOrdinal);
    EXPECT_LT(EncouragingMessages::ordinal(key), metPool.firstOrdinal + metPool.count);
    EXPECT_EQ(StepMessages::shownDailyKey(K::dailyTasteVictory, 9341, 9000), key) << "the same line on every showing";
    // The extra is 9341 - 9000 = 341. Nothing remains once the goal is met, so that number is
    // absent.
    EXPECT_EQ(shown, EncouragingMessages::localizedText(key, 9000, 341, std::nullopt));

    met.stepCount = 8500; // back in its band: the stored line stands
    EXPECT_EQ(met.messageText(9000), QStringLiteral("You can taste that 9,000 victory! 🏆"));
    // A day without a line is not given one, although its goal is met.
    EXPECT_EQ(StepMessages::shownDailyKey(K::empty, 9341, 9000), K::empty);
    // 20000 of 9000 is 2.22, also the last band. The keys agree despite the different step counts,
    // so here the replacement follows from the stored key and the band, not from the exact steps.
    EXPECT_EQ(StepMessages::shownDailyKey(K::dailyTasteVictory, 9341, 0),
              StepMessages::shownDailyKey(K::dailyTasteVictory, 20000, 9000))
        << "a goal of 0 is the last band";
}
