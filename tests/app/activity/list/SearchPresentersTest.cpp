// The search bar's typing animation and texts, the parsing indicator's dots and the empty state's texts, timed
// on a pinned clock.
#include "app/activity/list/SearchStatePresenters.h"
#include "app/activity/list/WorkoutSearchBarPresenter.h"
#include "platform/core/Clock.h"

#include "tests/app/steps/DataTestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::activity;
using namespace std::chrono_literals;

namespace {

// The clock is a member of the fixture, so it is pinned before a test body creates its presenter
// and outlives that presenter. Time moves only through advance, which makes every check exact to
// the millisecond.
class SearchPresentersTest : public ::testing::Test
{
protected:
    // The checks read the presenter right after this call, so each step that falls due must have
    // run by the time it returns. One call may span several steps, as 55ms * 12 does.
    void advance(std::chrono::milliseconds by) { clock_.clock().advance(by); }

    test::PinnedClock clock_{test::at(2025, 6, 18, 15)};
};

} // namespace

TEST_F(SearchPresentersTest, ThePromptsAreTheEightExamplesNoneEmpty)
{
    const QStringList prompts = WorkoutSearchBarPresenter::examplePrompts();
    EXPECT_EQ(prompts,
              (QStringList{"Search workouts", "Morning runs", "Weekend hikes", "Runs over 5k", "Long rides this month",
                           "Strength sessions this week", "Evening walks last week", "My longest workouts"}));
    for (const QString& prompt : prompts)
        EXPECT_FALSE(prompt.isEmpty());
    // Seven UTF-16 units must give three pieces: a letter with its combining accent (2), an emoji
    // with its skin tone (4) and a plain letter (1). Splitting by QChar would tear the surrogate
    // pairs apart.
    EXPECT_EQ(WorkoutSearchBarPresenter::characters(QStringLiteral("e\u0301👍🏽a")),
              (QStringList{QStringLiteral("e\u0301"), QStringLiteral("👍🏽"), QStringLiteral("a")}))
        << "user-perceived characters";
}

// Counted from activation, the first prompt runs like this: "S" at 0 ms, the full text at 14 * 55
// = 770, the first erased character at 770 + 55 + 1800 = 2625, empty at 2625 + 14 * 25 = 2975, and
// the next prompt at 2975 + 25 + 250 = 3250.
TEST_F(SearchPresentersTest, TheBarTypesHoldsErasesAndMovesToTheNextPrompt)
{
    WorkoutSearchBarPresenter bar;
    EXPECT_EQ(bar.typedPrompt(), QString()) << "nothing before it is on screen";
    bar.setActive(true);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("S"));
    advance(55ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Se"));
    advance(54ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Se"));
    advance(1ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Sea"));
    // "Search workouts" has 15 characters: typed in full 14 steps after the first.
    advance(55ms * 12);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Search workouts"));
    // The last typed character still takes its own 55 ms step before the 1800 ms hold begins, so
    // the text must be whole 1854 ms after it was completed.
    advance(55ms + 1800ms - 1ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Search workouts")) << "held";
    advance(1ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Search workout")) << "erasing starts";
    advance(25ms * 14);
    EXPECT_EQ(bar.typedPrompt(), QString());
    EXPECT_EQ(bar.promptIndex(), 0);
    // The emptied text waits one more 25 ms erasing step and then a 250 ms pause. The index moves
    // together with the first letter of the next prompt, not when the text runs empty.
    advance(25ms + 250ms - 1ms);
    EXPECT_EQ(bar.promptIndex(), 0);
    advance(1ms);
    EXPECT_EQ(bar.promptIndex(), 1);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("M"));

    // Off screen it stops; back on screen it starts again at the first prompt.
    bar.setActive(false);
    // Ten seconds is longer than a whole prompt's cycle, so a step still scheduled would show.
    // Deactivating keeps the text as it stood; only the next activation rewinds it.
    advance(10s);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("M"));
    bar.setActive(true);
    EXPECT_EQ(bar.promptIndex(), 0);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("S"));
}

TEST_F(SearchPresentersTest, WithReduceMotionEachPromptStaysWholeForThreeSecondsAndNothingSpins)
{
    WorkoutSearchBarPresenter bar;
    bar.setReduceMotion(true);
    // Parsing stays on for the whole test, so switching reduce motion off is alone enough to make
    // the bar spin further down.
    bar.setIsParsing(true);
    EXPECT_FALSE(bar.spins());
    bar.setActive(true);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Search workouts"));
    advance(2999ms);
    EXPECT_EQ(bar.promptIndex(), 0);
    advance(1ms);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("Morning runs"));
    // The index is 1 here; seven more waits take it through 7 and back to 0.
    for (int i = 0; i < 7; ++i)
        advance(3s);
    EXPECT_EQ(bar.promptIndex(), 0) << "the cycle wraps after eight";

    // Reduce motion is read afresh for each prompt.
    bar.setReduceMotion(false);
    EXPECT_TRUE(bar.spins());
    // The prompt already on screen finishes its three seconds whole. The one after it is typed,
    // hence "M" and not "Morning runs".
    advance(3s);
    EXPECT_EQ(bar.typedPrompt(), QStringLiteral("M"));
}

TEST_F(SearchPresentersTest, TheFieldsButtonsAndFocusFollowTheText)
{
    WorkoutSearchBarPresenter bar;
    EXPECT_TRUE(bar.showsPrompt());
    EXPECT_FALSE(bar.showsClearButton());
    EXPECT_TRUE(bar.focusesOnShow());
    QSignalSpy textSpy(&bar, &WorkoutSearchBarPresenter::textChanged);
    bar.setText(QStringLiteral("runs"));
    bar.setText(QStringLiteral("runs"));
    EXPECT_EQ(textSpy.count(), 1);
    EXPECT_FALSE(bar.showsPrompt());
    EXPECT_TRUE(bar.showsClearButton());
    EXPECT_FALSE(bar.focusesOnShow()) << "a bar opened with a request keeps the keyboard down";
    EXPECT_EQ(bar.fieldAccessibleName(), QStringLiteral("Search workouts"));
    EXPECT_EQ(bar.clearAccessibleName(), QStringLiteral("Clear search"));
    EXPECT_EQ(bar.dismissAccessibleName(), QStringLiteral("Dismiss search"));
}

TEST_F(SearchPresentersTest, TheThinkingDotsCountUpEveryFourTenthsFromNone)
{
    SearchParsingPresenter indicator;
    EXPECT_EQ(indicator.widestLabel(), QStringLiteral("Thinking..."));
    EXPECT_EQ(indicator.accessibleName(), QStringLiteral("Thinking"));
    indicator.setActive(true);
    // Starting the list with the label at no dots lets labels.last() stand for the previous state,
    // which must hold for 399 ms of each 400 ms step.
    QStringList labels{indicator.label()};
    for (int i = 0; i < 4; ++i) {
        advance(399ms);
        EXPECT_EQ(indicator.label(), labels.last());
        advance(1ms);
        labels << indicator.label();
    }
    EXPECT_EQ(labels, (QStringList{"Thinking", "Thinking.", "Thinking..", "Thinking...", "Thinking"}));

    // This brings the indicator to one dot, so that the zero after the restart shows a real reset.
    advance(400ms);
    indicator.setActive(false);
    indicator.setActive(true);
    EXPECT_EQ(indicator.dotCount(), 0) << "a fresh indicator starts at no dots";

    // Switched on while the indicator is active, reduce motion must show the full three dots at
    // once, without waiting for a step.
    indicator.setReduceMotion(true);
    EXPECT_EQ(indicator.label(), QStringLiteral("Thinking..."));
    advance(2s);
    EXPECT_EQ(indicator.label(), QStringLiteral("Thinking...")) << "never changes";
}

TEST_F(SearchPresentersTest, TheEmptyStateNamesItsFilter)
{
    EmptyStatePresenter empty;
    QSignalSpy changed(&empty, &EmptyStatePresenter::changed);
    empty.setSelectedFilter(QStringLiteral("All Activities"));
    EXPECT_EQ(empty.icon(), QStringLiteral("figure.run.circle"));
    EXPECT_EQ(empty.title(), QStringLiteral("No Workouts Yet"));
    // The title keeps the filter's capitals, while the message uses the name in lower case inside
    // its sentence.
    empty.setSelectedFilter(QStringLiteral("Jump Rope"));
    EXPECT_EQ(empty.icon(), QStringLiteral("figure.jumprope"));
    EXPECT_EQ(empty.title(), QStringLiteral("No Jump Rope Workouts"));
    EXPECT_EQ(empty.message(), QStringLiteral("Start a jump rope workout and it will appear here"));
    EXPECT_EQ(changed.count(), 2);
}
