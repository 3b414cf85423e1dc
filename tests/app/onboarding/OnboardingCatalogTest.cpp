#include "app/onboarding/OnboardingCatalog.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::onboarding;

TEST(OnboardingCatalog, StepsRunInTheirFixedOrderAndFillTheBarByElevenths)
{
    const QStringList names{
        "welcome",     "primaryGoal",       "activityLevel",    "painPoints", "personalisedSolution",
        "socialProof", "healthKitPrimer",   "activitySnapshot", "goal",       "trodboard",
        "appLock",     "notificationPrimer"};
    ASSERT_EQ(names.size(), stepCount);
    for (int i = 0; i < stepCount; ++i) {
        EXPECT_EQ(stepName(static_cast<Step>(i)), names.at(i));
        EXPECT_DOUBLE_EQ(progress(static_cast<Step>(i)), i / 11.0);
    }
}

TEST(OnboardingCatalog, AnswersAreFoundByTheirExactCodeOnly)
{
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
    for (const Case& c :
         {Case{"compete", true, false}, Case{"Compete", false, false}, Case{" compete", false, false},
          Case{"", false, false}, Case{"loseMotivation", false, true}, Case{"LoseMotivation", false, false},
          Case{"lose_motivation", false, false}, Case{"loseMotivation ", false, false}}) {
        EXPECT_EQ(primaryGoal(QString::fromLatin1(c.code)).has_value(), c.primaryGoal) << c.code;
        EXPECT_EQ(painPoint(QString::fromLatin1(c.code)).has_value(), c.painPoint) << c.code;
    }
    // The family is one grapheme of five code points; the two app-lock answers share their emoji.
    EXPECT_EQ(primaryGoal("compete")->emoji.toUcs4().size(), 5);
    EXPECT_EQ(primaryGoal("compete")->emoji.toUtf8().size(), 18);
    EXPECT_EQ(painPoint("forgetToMove")->solutionEmoji, painPoint("stuckOnPhone")->solutionEmoji);
    EXPECT_EQ(painPoint("workoutsPunishing")->answer.title, QStringLiteral("Gyms & workout apps feel punishing"));
}

TEST(OnboardingCatalog, PainPointsAreStoredSortedOnceEachAndReadBackWithTheStandardThreeAsFallback)
{
    EXPECT_EQ(storedPainPoints({"stuckOnPhone", "forgetToMove"}), (QStringList{"forgetToMove", "stuckOnPhone"}));
    EXPECT_EQ(storedPainPoints({"stuckOnPhone", "appsTooComplicated", "stuckOnPhone", "Nonsense"}),
              (QStringList{"appsTooComplicated", "stuckOnPhone"}));
    EXPECT_EQ(storedPainPoints({}), QStringList{});

    struct Case
    {
        QStringList stored;
        QStringList shown;
    };
    const QStringList standard{"loseMotivation", "noVisibleProgress", "appsTooComplicated"};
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
    const PainPoint first = solutionsFor({"appsTooComplicated"}).constFirst();
    EXPECT_EQ(first.answer.detail, QStringLiteral("One-tap health sync, zero setup"));
}

TEST(OnboardingCatalog, TheGoalWheelOffersThirtyNineGoalsAndStartsAtTheLevelsSuggestion)
{
    const QList<qint64>& range = goalRange();
    ASSERT_EQ(range.size(), 39);
    EXPECT_EQ(range.constFirst(), 1000);
    EXPECT_EQ(range.constLast(), 20000);
    EXPECT_FALSE(range.contains(500));
    EXPECT_FALSE(range.contains(20500));
    for (const auto& [level, goal] :
         {std::pair{ActivityLevel::light, 5000}, std::pair{ActivityLevel::moderate, 8000},
          std::pair{ActivityLevel::active, 10000}, std::pair{ActivityLevel::intense, 15000}}) {
        EXPECT_EQ(suggestedGoal(level), goal);
        EXPECT_TRUE(range.contains(goal));
    }
}

TEST(OnboardingCatalog, OnlyOtherKeepsItsTrimmedFreeText)
{
    struct Case
    {
        const char* source;
        QString text;
        std::optional<QString> stored;
    };
    for (const Case& c : {Case{"other", QStringLiteral("  a podcast \n"), QStringLiteral("a podcast")},
                          Case{"other", QStringLiteral("two\nlines  inside "), QStringLiteral("two\nlines  inside")},
                          Case{"other", QStringLiteral("   "), std::nullopt}, Case{"other", {}, std::nullopt},
                          Case{"google", QStringLiteral("typed before"), std::nullopt}})
        EXPECT_EQ(attributionOtherText(QString::fromLatin1(c.source), c.text), c.stored) << c.source;

    const QList<AttributionSource> sources = attributionSources();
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
    EXPECT_EQ(flagEmoji("US"), QStringLiteral("\U0001F1FA\U0001F1F8"));
    EXPECT_EQ(flagEmoji("vn"), QStringLiteral("\U0001F1FB\U0001F1F3"));

    // Eight pages, five in the window: the window is 52 wide over a row of 82.
    const std::array<double, 8> offsets{0, 0, 0, -10, -20, -30, -30, -30};
    for (int index = 0; index < 8; ++index) {
        const IndicatorWindow window = indicatorWindow(8, index, 5, 12, 5, 5);
        EXPECT_DOUBLE_EQ(window.width, 52);
        EXPECT_DOUBLE_EQ(window.offset, offsets.at(index)) << index;
    }
    // No more pages than dots: the window is the row, never moved.
    for (int index = 0; index < 4; ++index) {
        const IndicatorWindow window = indicatorWindow(4, index, 5, 12, 5, 5);
        EXPECT_DOUBLE_EQ(window.width, 42);
        EXPECT_DOUBLE_EQ(window.offset, 0);
    }
    EXPECT_DOUBLE_EQ(indicatorScale(0), 1.0);
    EXPECT_DOUBLE_EQ(indicatorScale(1), 1.0);
    EXPECT_DOUBLE_EQ(indicatorScale(2), 0.6);
    EXPECT_DOUBLE_EQ(indicatorScale(5), 0.3);
}
