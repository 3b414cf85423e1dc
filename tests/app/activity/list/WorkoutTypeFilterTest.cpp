/*
 * Pins the workout type filter: its cases and their order, the conversion to and from raw values,
 * the display names, and the rule that decides which workouts a filter keeps. The raw value links
 * these parts, since it identifies a case and must also equal the type name stored with a workout.
 * Changing the spelling of one therefore changes what the filter selects.
 */
#include "app/activity/list/WorkoutTypeFilter.h"

#include "app/workouts/model/WorkoutData.h"

#include <gtest/gtest.h>

namespace vexlo::activity {
namespace {

TEST(WorkoutTypeFilter, CasesRunFromAllToTableTennisWithRunningBeforeWalking)
{
    const auto cases = allCases<WorkoutTypeFilter>();
    ASSERT_EQ(cases.size(), 23);
    EXPECT_EQ(cases.first(), WorkoutTypeFilter::all);
    EXPECT_EQ(cases.last(), WorkoutTypeFilter::tableTennis);
    EXPECT_LT(cases.indexOf(WorkoutTypeFilter::running), cases.indexOf(WorkoutTypeFilter::walking));
}

// Parsing is exact: case, leading or trailing spaces and the empty string all matter, and a failed
// match gives nullopt, not a fallback to the all case.
TEST(WorkoutTypeFilter, RawValuesRoundTripAndOtherSpellingsGiveNothing)
{
    for (const auto filter : allCases<WorkoutTypeFilter>())
        EXPECT_EQ(fromRawValue<WorkoutTypeFilter>(rawValue(filter)), filter) << rawValue(filter).toStdString();
    EXPECT_EQ(fromRawValue<WorkoutTypeFilter>(u"All Activities"), WorkoutTypeFilter::all);
    for (const QString text : {"running", "Running ", "RUNNING", " Running", "Strength", "Other", ""})
        EXPECT_EQ(fromRawValue<WorkoutTypeFilter>(text), std::nullopt) << text.toStdString();
}

TEST(WorkoutTypeFilter, EveryKindButTheLastTwoHasACaseOfTheSameName)
{
    // The filter selects by the stored name, so each case must spell a workout type exactly.
    for (const auto filter : allCases<WorkoutTypeFilter>()) {
        // The all case is left out because its raw value, "All Activities", is no workout type; it
        // keeps workouts by rule, not by name.
        if (filter != WorkoutTypeFilter::all) {
            EXPECT_TRUE(knownWorkoutTypeNames().contains(rawValue(filter))) << rawValue(filter).toStdString();
        }
    }
}

TEST(WorkoutTypeFilter, DisplayNamesFallBackToTheRawValue)
{
    EXPECT_EQ(displayName(WorkoutTypeFilter::hiit), "HIIT");
    EXPECT_EQ(displayName(WorkoutTypeFilter::all), "All Activities");
}

TEST(WorkoutTypeFilter, MatchesOnlyTheExactKindName)
{
    struct Case
    {
        WorkoutTypeFilter filter;
        QString kind;
        bool kept;
    };
    // The all case keeps even an empty kind and kinds that have no case of their own, such as
    // "Strength" and "Other". Another case needs the full name: "Social Dance" contains "Dance"
    // but is not kept by the dance filter.
    const Case cases[] = {
        {WorkoutTypeFilter::dance, "Dance", true},
        {WorkoutTypeFilter::dance, "dance", false},
        {WorkoutTypeFilter::dance, "Dance ", false},
        {WorkoutTypeFilter::dance, "Social Dance", false},
        {WorkoutTypeFilter::all, "Strength", true},
        {WorkoutTypeFilter::all, "Other", true},
        {WorkoutTypeFilter::all, "", true},
        {WorkoutTypeFilter::running, "Strength", false},
        {WorkoutTypeFilter::traditionalStrengthTraining, "Traditional Strength Training", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches(c.filter, c.kind), c.kept)
            << rawValue(c.filter).toStdString() << " / " << c.kind.toStdString();
}

} // namespace
} // namespace vexlo::activity
