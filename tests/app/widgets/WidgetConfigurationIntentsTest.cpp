/*
 * Checks what the widgets' configuration intents declare and how a stored configuration is read
 * back. A configuration is a map from parameter name to value: workouts are stored as raw strings
 * and a board as a nested map. Reading a workout falls back to the parameter's default, while
 * reading a board gives nothing when none was chosen. `editableParameters` goes the other way and
 * turns an intent into the choices an editor can offer.
 */
#include "app/widgets/WidgetConfigurationIntents.h"

#include <gtest/gtest.h>

using namespace vexlo;
using namespace vexlo::widgets;

TEST(WidgetConfigurationIntents, DeclareTheirParametersAndDefaults)
{
    struct Case
    {
        // A pointer, because the intent functions return references to objects that outlive the
        // call.
        const ConfigurationIntent* intent;
        QString title;
        QStringList parameters;
        QVariantMap defaults;
    };
    // Titles are listed in declaration order, while defaults are keyed by parameter name. The
    // board parameter declares no default, so its map is empty.
    const Case cases[] = {
        {&startWorkoutConfigurationIntent(),
         QStringLiteral("Choose Workout Type"),
         {QStringLiteral("Workout Type")},
         {{QStringLiteral("workoutType"), QStringLiteral("outdoorWalk")}}},
        {&quickStartConfigurationIntent(),
         QStringLiteral("Choose Quick Start Workouts"),
         {QStringLiteral("Main Workout"), QStringLiteral("Quick Start 1"), QStringLiteral("Quick Start 2"),
          QStringLiteral("Quick Start 3")},
         {{QStringLiteral("workoutType"), QStringLiteral("outdoorWalk")},
          {QStringLiteral("quickStart1"), QStringLiteral("outdoorRun")},
          {QStringLiteral("quickStart2"), QStringLiteral("outdoorCycle")},
          {QStringLiteral("quickStart3"), QStringLiteral("hike")}}},
        {&selectTrodboardIntent(), QStringLiteral("Choose Trodboard"), {QStringLiteral("Board")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.intent->typeName));
        EXPECT_EQ(c.intent->title, c.title);
        QStringList titles;
        for (const IntentParameter& parameter : c.intent->parameters)
            titles.append(parameter.title);
        // List equality also compares order, so moving a parameter fails here.
        EXPECT_EQ(titles, c.parameters);
        EXPECT_EQ(c.intent->defaultConfiguration(), c.defaults);
    }
}

TEST(WidgetConfigurationIntents, StoredWorkoutsFallBackToTheirDefaults)
{
    const ConfigurationIntent& quick = quickStartConfigurationIntent();
    struct Case
    {
        const char* name;
        QVariantMap configuration;
        QString parameter;
        std::optional<StartWorkoutOption> expected;
    };
    // "running" is no option's raw value, so `quickStart2` gives its own default, outdoorCycle,
    // and not the main workout's outdoorWalk. "HIIT" fails on its capitals alone. "board" is no
    // parameter of this intent, so there is no default to fall back to and the result is empty.
    const Case cases[] = {
        {"a stored value",
         {{QStringLiteral("quickStart2"), QStringLiteral("yoga")}},
         QStringLiteral("quickStart2"),
         StartWorkoutOption::yoga},
        {"a raw value of no option",
         {{QStringLiteral("quickStart2"), QStringLiteral("running")}},
         QStringLiteral("quickStart2"),
         StartWorkoutOption::outdoorCycle},
        {"raw values keep their case",
         {{QStringLiteral("quickStart1"), QStringLiteral("HIIT")}},
         QStringLiteral("quickStart1"),
         StartWorkoutOption::outdoorRun},
        {"missing", {}, QStringLiteral("quickStart3"), StartWorkoutOption::hike},
        {"no such parameter", {}, QStringLiteral("board"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(configuredWorkout(quick, c.parameter, c.configuration), c.expected);
    }
    // The raw lookup itself reports no match. The fallback belongs to `configuredWorkout`, which
    // knows the parameter.
    EXPECT_EQ(startWorkoutOptionFromRawValue(QStringLiteral("running")), std::nullopt);
}

TEST(WidgetConfigurationIntents, TheBoardStartsEmptyAndKeepsTheChosenEntity)
{
    // Two forms of an unchosen board read the same: no entry at all, and an entry whose id is
    // empty.
    EXPECT_EQ(configuredBoard({}), std::nullopt);
    EXPECT_EQ(configuredBoard({{QStringLiteral("board"), QVariantMap{{QStringLiteral("id"), QString()}}}}),
              std::nullopt);
    const ConfiguredBoard world{QStringLiteral("world"), QStringLiteral("World")};
    // Writing and reading have to agree on the map's keys, so id and title both survive the round
    // trip.
    EXPECT_EQ(configuredBoard({{QStringLiteral("board"), boardConfiguration(world)}}), world);

    // Boards aren't known to the intent. The caller passes them in, and one board gives one
    // choice.
    const QList<ConfigurationParameter> editable = editableParameters(selectTrodboardIntent(), {world});
    ASSERT_EQ(editable.size(), 1);
    ASSERT_EQ(editable.first().choices.size(), 1);
    EXPECT_EQ(editable.first().choices.first().title, QStringLiteral("World"));
}

TEST(WidgetConfigurationIntents, WorkoutParametersOfferEveryOptionInOrder)
{
    const QList<ConfigurationParameter> editable = editableParameters(startWorkoutConfigurationIntent());
    ASSERT_EQ(editable.size(), 1);
    // A reference into `editable`, which must stay alive while the choices are read.
    const QList<ConfigurationChoice>& choices = editable.first().choices;
    // The size check guards the index below. A new workout option changes this number, and index 7
    // as well if it is placed before that one.
    ASSERT_EQ(choices.size(), 15);
    // `value` is the raw string that gets stored, and `title` is the text shown to the user.
    EXPECT_EQ(choices.first().value.toString(), QStringLiteral("outdoorWalk"));
    EXPECT_EQ(choices[7].title, QStringLiteral("Functional Strength Training"));
    EXPECT_EQ(choices.last().title, QStringLiteral("Yoga"));
}
