#pragma once
// The configurations a person picks when placing the workout-start widgets and the leaderboard widget. They carry
// the chosen values to the widget and do nothing else.
#include "app/foundation/StartWorkoutOption.h"
#include "platform/widgets/WidgetTimeline.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vexlo::widgets {

/// One parameter of a configuration intent.
struct IntentParameter
{
    QString name;  ///< the key in a placed widget's configuration ("workoutType")
    QString title; ///< "Main Workout"
    /// The default workout for a workout parameter; none for the board, which starts empty.
    std::optional<StartWorkoutOption> defaultWorkout;
};

struct ConfigurationIntent
{
    QString typeName; ///< "StartWorkoutConfigurationIntent"
    QString title;    ///< "Choose Workout Type"
    QList<IntentParameter> parameters;

    /// The defaults as a placed widget's configuration: raw workout values; no entry for an empty board.
    QVariantMap defaultConfiguration() const;
};

const ConfigurationIntent& startWorkoutConfigurationIntent();
const ConfigurationIntent& quickStartConfigurationIntent();
const ConfigurationIntent& selectTrodboardIntent();

/// The workout a configuration holds for `parameter`: its stored raw value, or the parameter's default when the
/// value is missing or names no option ("running").
std::optional<StartWorkoutOption> configuredWorkout(const ConfigurationIntent& intent, const QString& parameter,
                                                    const QVariantMap& configuration);

/// A board as a configuration holds it: `{"board": {"id": ..., "name": ...}}`.
struct ConfiguredBoard
{
    QString id;
    QString name;
    bool operator==(const ConfiguredBoard&) const = default;
};
std::optional<ConfiguredBoard> configuredBoard(const QVariantMap& configuration);
QVariantMap boardConfiguration(const ConfiguredBoard& board);

/// The intent's parameters as the widget board edits them; the board parameter offers `boards`.
QList<ConfigurationParameter> editableParameters(const ConfigurationIntent& intent,
                                                 const QList<ConfiguredBoard>& boards = {});

} // namespace vexlo::widgets
