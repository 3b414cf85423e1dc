/*
 * Checks the onboarding's fixed content and the plain functions over it, from step names and
 * answer codes to the goal range, the page indicator and the welcome emoji. The tests share no
 * state and need no fixture: each calls the functions directly and compares the results with
 * literals, so a change to the catalogue has to be repeated here. Codes and ids are compared
 * exactly because the flow stores and reports them. Only the last test draws at random, from a
 * fixed seed.
 */
#include "app/onboarding/OnboardingCatalog.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::onboarding;

TEST(OnboardingCatalog, StepsRunInTheirFixedOrderAndFillTheBarByElevenths)
{
    const QStringList names{
        "welcome",     "primaryGoal",       "activityLevel",    "painPoints", "personalisedSolution",
        "socialProof", "healthKitPrimer",   "activitySnapshot", "goal",       "trodboard",
        "appLock",     "notificationPrimer"};
    // Stops here on a mismatch, since names.at(i) below would run past the end if there were more
    // steps than names.
    ASSERT_EQ(names.size(), stepCount);
    for (int i = 0; i < stepCount; ++i) {
        // The cast relies on the Step values counting up from 0 without gaps, in the order of the
        // list.
        EXPECT_EQ(stepName(static_cast<Step>(i)), names.at(i));
        // Dividing by 11, one less than the twelve steps, makes the first step 0 and the last
        // exactly 1; step 5 gives 5 / 11, about 0.45.
        EXPECT_DOUBLE_EQ(progress(static_cast<Step>(i)), i / 11.0);
    }
}

TEST(OnboardingCatalog, AnswersAreFoundByTheirExactCodeOnly)
{
    // Lists are compared, so the order of the codes is fixed as well as their spelling.
    EXPECT_EQ(primaryGoalCodes(),
              (QList<QString>{"dailyHabit", "weightLoss", "longTermHealth", "trainForEvent", "compete"}));
    EXPECT_EQ(painPointCodes(), (QList<QString>{"forgetToMove", "loseMotivation", "noVisibleProgress",
                                                "appsTooComplicated", "workoutsPunishing", "stuckOnPhone"}));
    struct Case
    {
        const char* code;
        bool primaryGoal;
        bool painPoint;
    };
    // Every input goes through both lookups, so a code from one question must not be found in the
    // other. Case and surrounding spaces count: nothing is trimmed or folded before the
    // comparison.
    for (const Case& c :
         {Case{"compete", true, false}, Case{"Compete", false, false}, Case{" compete", false, false},
          Case{"", false, false}, Case{"loseMotivation", false, true}, Case{"LoseMotivation", false, false},
          Case{"lose_motivation", false, false}, Case{"loseMotivation ", false, false}}) {
        EXPECT_EQ(primaryGoal(QString::fromLatin1(c.code)).has_value(), c.primaryGoal) << c.code;
        EXPECT_EQ(painPoint(QString::fromLatin1(c.code)).has_value(), c.painPoint) << c.code;
    }
    // The family is one grapheme of five code points; the two app-lock answers share their emoji.
    EXPECT_EQ(primaryGoal("compete")->emoji.toUcs4().size(), 5);
    // Three people of four UTF-8 bytes and two joiners of three: 12 + 6 = 18.
    EXPECT_EQ(primaryGoal("compete")->emoji.toUtf8().size(), 18);
    EXPECT_EQ(painPoint("forgetToMove")->solutionEmoji, painPoint("stuckOnPhone")->solutionEmoji);
    EXPECT_EQ(painPoint("workoutsPunishing")->answer.title, QStringLiteral("Gyms & workout apps feel punishing"));
}

TEST(OnboardingCatalog, PainPointsAreStoredSortedOnceEachAndReadBackWithTheStandardThreeAsFallback)
{
    // The stored order is alphabetical by code, whatever order the answers were picked in.
    EXPECT_EQ(storedPainPoints({"stuckOnPhone", "forgetToMove"}), (QStringList{"forgetToMove", "stuckOnPhone"}));
    // Four entries become two: the repeat collapses and the unknown code is dropped.
    EXPECT_EQ(storedPainPoints({"stuckOnPhone", "appsTooComplicated", "stuckOnPhone", "Nonsense"}),
              (QStringList{"appsTooComplicated", "stuckOnPhone"}));
    // Nothing picked is stored as nothing; the fallback comes in only when the solutions are read.
    EXPECT_EQ(storedPainPoints({}), QStringList{});

    struct Case
    {
        QStringList stored;
        QStringList shown;
    };
    // The fallback keeps this order and is not sorted like stored answers, which would put
    // appsTooComplicated first.
    const QStringList standard{"loseMotivation", "noVisibleProgress", "appsTooComplicated"};
    // The fallback needs a list without a single known code: "ForgetToMove" fails on its capital
    // and gives the standard three, while "forgetToMove" beside "bogus" gives just that one and is
    // not filled up to three.
    for (const Case& c :
         {Case{{"appsTooComplicated", "stuckOnPhone"}, {"appsTooComplicated", "stuckOnPhone"}}, Case{{}, standard},
          Case{{"ForgetToMove"}, standard}, Case{{"forgetToMove", "bogus"}, {"forgetToMove"}},
          Case{storedPainPoints(painPointCodes()),
               {"appsTooComplicated", "forgetToMove", "loseMotivation", "noVisibleProgress", "stuckOnPhone",
                "workoutsPunishing"}}}) {
        QStringList shown;
        for (const PainPoint& point : solutionsFor(c.stored))
            shown << point.answer.code;
        EXPECT_EQ(shown, c.shown) << c.stored.join(',').toStdString();
    }
    // Copied rather than bound to a reference, because constFirst() refers into the list, and a
    // temporary list is gone after this statement.
    const PainPoint first = solutionsFor({"appsTooComplicated"}).constFirst();
    EXPECT_EQ(first.answer.detail, QStringLiteral("One-tap health sync, zero setup"));
}

TEST(OnboardingCatalog, TheGoalWheelOffersThirtyNineGoalsAndStartsAtTheLevelsSuggestion)
{
    const QList<qint64>& range = goalRange();
    // 39 values from 1000 to 20000 fit steps of 500: 19000 / 500 + 1 = 39.
    ASSERT_EQ(range.size(), 39);
    EXPECT_EQ(range.constFirst(), 1000);
    EXPECT_EQ(range.constLast(), 20000);
    // These two lie one step of 500 beyond either end.
    EXPECT_FALSE(range.contains(500));
    EXPECT_FALSE(range.contains(20500));
    for (const auto& [level, goal] :
         {std::pair{ActivityLevel::light, 5000}, std::pair{ActivityLevel::moderate, 8000},
          std::pair{ActivityLevel::active, 10000}, std::pair{ActivityLevel::intense, 15000}}) {
        EXPECT_EQ(suggestedGoal(level), goal);
        // A suggestion has to be one of the wheel's own values, or the wheel could not start on
        // it.
        EXPECT_TRUE(range.contains(goal));
    }
}

TEST(OnboardingCatalog, OnlyOtherKeepsItsTrimmedFreeText)
{
    struct Case
    {
        const char* source;
        QString text;
        // Empty when there is no text to keep, so blank input yields no value rather than an empty
        // string. Trimming touches the ends only: the line break and the double space inside stay.
        std::optional<QString> stored;
    };
    for (const Case& c : {Case{"other", QStringLiteral("  a podcast \n"), QStringLiteral("a podcast")},
                          Case{"other", QStringLiteral("two\nlines  inside "), QStringLiteral("two\nlines  inside")},
                          Case{"other", QStringLiteral("   "), std::nullopt}, Case{"other", {}, std::nullopt},
                          Case{"google", QStringLiteral("typed before"), std::nullopt}})
        EXPECT_EQ(attributionOtherText(QString::fromLatin1(c.source), c.text), c.stored) << c.source;

    const QList<AttributionSource> sources = attributionSources();
    // Also guards the fixed positions read below: index 10 and the last, 11.
    ASSERT_EQ(sources.size(), 12);
    EXPECT_EQ(sources.constFirst().id, QStringLiteral("tiktok"));
    EXPECT_EQ(sources.at(10).id, QStringLiteral("friend_family"));
    EXPECT_EQ(sources.constLast().id, QStringLiteral("other"));
}

TEST(OnboardingCatalog, ReviewsCarryTheirFlagsAndTheIndicatorKeepsTheCurrentDotInItsWindow)
{
    ASSERT_EQ(reviews().size(), 8);
    EXPECT_EQ(reviews().constFirst().title, QStringLiteral("Exactly what I was looking for"));
    EXPECT_TRUE(reviews().constFirst().body.contains(QChar(0x2019)));
    // Each letter becomes a regional indicator, counted from U+1F1E6 for A: U is 20 letters on,
    // giving U+1F1FA. Lower case gives the same result, as "vn" shows.
    EXPECT_EQ(flagEmoji("US"), QStringLiteral("\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(flagEmoji("vn"), QStringLiteral("\U0001F1FB\U0001F1F3"));

    // Eight pages, five in the window: the window is 52 wide over a row of 82.
    const std::array<double, 8> offsets{0, 0, 0, -10, -20, -30, -30, -30};
    for (int index = 0; index < 8; ++index) {
        const IndicatorWindow window = indicatorWindow(8, index, 5, 12, 5, 5);
        EXPECT_DOUBLE_EQ(window.width, 52);
        // The row moves by 10, a dot and its gap, to centre the current dot among the five: at
        // index 4 two dots have left, hence -20. From index 5 on it stays at -30, which is 52 -
        // 82, so the row's end never comes inside the window.
        EXPECT_DOUBLE_EQ(window.offset, offsets.at(index)) << index;
    }
    // No more pages than dots: the window is the row, never moved.
    for (int index = 0; index < 4; ++index) {
        const IndicatorWindow window = indicatorWindow(4, index, 5, 12, 5, 5);
        // One wide dot of 12, three of 5 and three gaps of 5.
        EXPECT_DOUBLE_EQ(window.width, 42);
        EXPECT_DOUBLE_EQ(window.offset, 0);
    }
    EXPECT_DOUBLE_EQ(indicatorScale(0), 1.0);
    EXPECT_DOUBLE_EQ(indicatorScale(1), 1.0);
    EXPECT_DOUBLE_EQ(indicatorScale(2), 0.6);
    EXPECT_DOUBLE_EQ(indicatorScale(5), 0.3);
}

TEST(OnboardingCatalog, TheWelcomeCatalogueHoldsFiftyThreeDistinctSingleEmojiWithTheirJoinedVariants)
{
    const QStringList& all = onboarding::welcomeEmojis();
    ASSERT_EQ(all.size(), 53);
    // A set drops repeats, so an equal size proves that all entries differ.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 53);
    for (const QString& emoji : all) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, emoji);
        // The first boundary after the start must be the end of the string; a second grapheme
        // would put it earlier.
        EXPECT_EQ(graphemes.toNextBoundary(), emoji.size()) << emoji.toStdString() << " is more than one emoji";
    }
    // Number in the list (from 1) and the code points it is made of.
    const struct
    {
        int number;
        std::u32string codePoints;
    } cases[] = {
        {1, U"\U0001F6B6"},
        {2, U"\U0001F6B6\u200D\u27A1\uFE0F"},
        {6, U"\U0001F6B6\u200D\u2642\uFE0F\u200D\u27A1\uFE0F"},
        {7, U"\U0001F6B6\u200D\u2640\uFE0F\u200D\u27A1\uFE0F"},
        {9, U"\U0001F9CE\u200D\u2640\uFE0F\u200D\u27A1\uFE0F"},
        {19, U"\U0001F93A"},
        {21, U"\u26F7\uFE0F"},
        {24, U"\U0001F3CC\uFE0F\u200D\u2642\uFE0F"},
        {37, U"\u26F9\uFE0F\u200D\u2640\uFE0F"},
        {40, U"\U0001F3CB\uFE0F\u200D\u2640\uFE0F"},
        {46, U"\U0001F6B5\u200D\u2640\uFE0F"},
        {51, U"\U0001F93E"},
        {53, U"\U0001F9D8\u200D\u2642\uFE0F"},
    };
    // Entry 53 is read at index 52. The comparison is by code point, so a lost joiner or variation
    // selector fails even where the picture looks alike.
    for (const auto& c : cases)
        EXPECT_EQ(all.at(c.number - 1), QString::fromStdU32String(c.codePoints)) << "entry " << c.number;
}

TEST(OnboardingCatalog, AWelcomeRowIsTenDistinctEmojiShuffledFromTheWholeCatalogue)
{
    // The seed makes every run draw the same rows, so the bounds below cannot fail by chance now
    // and then.
    QRandomGenerator random(48);
    const QStringList& all = onboarding::welcomeEmojis();
    QHash<QString, int> leading;
    QSet<QStringList> distinctRows;
    constexpr int draws = 5300;
    for (int i = 0; i < draws; ++i) {
        const QStringList row = onboarding::welcomeEmojiRow(random);
        // Asserted, as row.first() below needs a row that is not empty.
        ASSERT_EQ(row.size(), 10);
        ASSERT_EQ(QSet<QString>(row.begin(), row.end()).size(), 10);
        for (const QString& emoji : row)
            ASSERT_TRUE(all.contains(emoji));
        ++leading[row.first()];
        distinctRows.insert(row);
    }
    // Uniform: every emoji leads a row about a hundred times in 5300 draws.
    EXPECT_EQ(leading.size(), 53);
    // The expected count is 5300 / 53 = 100 with a standard deviation of about 10, so these limits
    // lie more than four deviations away and only a skewed shuffle crosses them.
    for (auto it = leading.cbegin(); it != leading.cend(); ++it) {
        EXPECT_GT(it.value(), 55) << it.key().toStdString();
        EXPECT_LT(it.value(), 150) << it.key().toStdString();
    }
    // Rows with the same emoji in another order count as different. There are so many possible
    // rows that repeats should hardly occur; at most four are let through.
    EXPECT_GT(distinctRows.size(), draws - 5);
}
