/*
 * Describes what can be configured on the workout-start and leaderboard widgets, and translates
 * between those descriptions and the stored maps. An intent lists its parameters; a default
 * workout marks a workout parameter, and its absence marks the board. That one distinction steers
 * the defaults, the reading of stored values and the choices offered for editing. Workouts are
 * stored as raw values, a board as a nested map with id and name.
 */
#include "app/widgets/WidgetConfigurationIntents.h"

#include <QCoreApplication>

namespace vexlo::widgets {

namespace {

// The context must equal the one in the `QT_TRANSLATE_NOOP` marks below: the marks let the strings
// be extracted, and this call looks them up at run time.
QString tr(const char* text)
{
    return QCoreApplication::translate("WidgetConfigurationIntents", text);
}

} // namespace

QVariantMap ConfigurationIntent::defaultConfiguration() const
{
    QVariantMap configuration;
    // Parameters without a default get no key at all, so the quick-start intent yields four
    // entries and the board intent an empty map.
    for (const IntentParameter& parameter : parameters) {
        if (parameter.defaultWorkout)
            configuration.insert(parameter.name, rawValue(*parameter.defaultWorkout));
    }
    return configuration;
}

const ConfigurationIntent& startWorkoutConfigurationIntent()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The titles are translated at that moment, which means translations must be installed
    // before the first call.
    static const ConfigurationIntent intent{
        QStringLiteral("StartWorkoutConfigurationIntent"),
        //: Widget configuration: the title of the start-workout widget's settings
        tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Choose Workout Type")),
        //: Widget configuration: the workout the widget starts
        {{QStringLiteral("workoutType"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Workout Type")),
          StartWorkoutOption::outdoorWalk}}};
    return intent;
}

// The parameter names are the keys of stored configurations. Renaming one makes a placed widget
// fall back to that parameter's default. The list order is also the order in which the parameters
// are edited.
const ConfigurationIntent& quickStartConfigurationIntent()
{
    static const ConfigurationIntent intent{
        QStringLiteral("QuickStartConfigurationIntent"),
        //: Widget configuration: the title of the quick-start widget's settings
        tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Choose Quick Start Workouts")),
        {
            //: Widget configuration: the quick-start widget's large workout
            {QStringLiteral("workoutType"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Main Workout")),
             StartWorkoutOption::outdoorWalk},
            //: Widget configuration: the first small quick-start workout
            {QStringLiteral("quickStart1"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Quick Start 1")),
             StartWorkoutOption::outdoorRun},
            //: Widget configuration: the second small quick-start workout
            {QStringLiteral("quickStart2"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Quick Start 2")),
             StartWorkoutOption::outdoorCycle},
            //: Widget configuration: the third small quick-start workout
            {QStringLiteral("quickStart3"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Quick Start 3")),
             StartWorkoutOption::hike},
        }};
    return intent;
}

const ConfigurationIntent& selectTrodboardIntent()
{
    // The missing default is what makes this a board parameter for the functions below.
    static const ConfigurationIntent intent{
        QStringLiteral("SelectTrodboardIntent"),
        //: Widget configuration: the title of the leaderboard widget's settings
        tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Choose Trodboard")),
        //: Widget configuration: the board the leaderboard widget shows
        {{QStringLiteral("board"), tr(QT_TRANSLATE_NOOP("WidgetConfigurationIntents", "Board")), std::nullopt}}};
    return intent;
}

std::optional<StartWorkoutOption> configuredWorkout(const ConfigurationIntent& intent, const QString& parameter,
                                                    const QVariantMap& configuration)
{
    const auto declared = std::find_if(intent.parameters.begin(), intent.parameters.end(),
                                       [&](const IntentParameter& p) { return p.name == parameter; });
    // An undeclared name and the board parameter both end here, before the configuration is looked
    // at.
    if (declared == intent.parameters.end() || !declared->defaultWorkout)
        return std::nullopt;
    // A missing key yields an empty string and takes the same path as an unknown value. A stored
    // "running" for `workoutType` therefore gives the intent's outdoor walk.
    if (const auto stored = startWorkoutOptionFromRawValue(configuration.value(parameter).toString()))
        return stored;
    return declared->defaultWorkout;
}

std::optional<ConfiguredBoard> configuredBoard(const QVariantMap& configuration)
{
    // A missing or differently typed value becomes an empty map, so it ends as no board rather
    // than as an error.
    const QVariantMap board = configuration.value(QStringLiteral("board")).toMap();
    const QString id = board.value(QStringLiteral("id")).toString();
    // The id alone decides whether a board is chosen; an empty name is passed on as it is.
    if (id.isEmpty())
        return std::nullopt;
    return ConfiguredBoard{id, board.value(QStringLiteral("name")).toString()};
}

// Gives only the inner map; to be read back by `configuredBoard` it has to be stored under
// "board".
QVariantMap boardConfiguration(const ConfiguredBoard& board)
{
    return {{QStringLiteral("id"), board.id}, {QStringLiteral("name"), board.name}};
}

QList<ConfigurationParameter> editableParameters(const ConfigurationIntent& intent,
                                                 const QList<ConfiguredBoard>& boards)
{
    QList<ConfigurationParameter> editable;
    for (const IntentParameter& parameter : intent.parameters) {
        ConfigurationParameter edited{parameter.name, parameter.title, {}};
        // Each choice pairs the value to store with the label to show: a raw value and title for a
        // workout, the id and name map and the name for a board.
        if (parameter.defaultWorkout) {
            for (const StartWorkoutOption option : allStartWorkoutOptions())
                edited.choices.append({rawValue(option), displayTitle(option)});
        } else {
            for (const ConfiguredBoard& board : boards)
                edited.choices.append({boardConfiguration(board), board.name});
        }
        // Added even without choices, so the board parameter is still listed when `boards` is
        // empty.
        editable.append(edited);
    }
    return editable;
}

} // namespace vexlo::widgets
