#pragma once
// The workout highlights widget: one chosen highlight of the stored workouts (the latest, the longest, the
// farthest, the fastest, the most energy) with its metrics, or an empty state; tapping opens the workout.
#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vexlo::widgets::charts {

enum class WorkoutHighlight { recent, longestDuration, longestDistance, fastestPace, mostCalories };

/// Every kind, in order.
QList<WorkoutHighlight> allWorkoutHighlights();
/// The stored name of a kind ("recent"); the kind of a name, none for another text.
QString workoutHighlightName(WorkoutHighlight highlight);
std::optional<WorkoutHighlight> workoutHighlightFromName(QStringView name);
/// "Recent Workout" and the other titles.
QString workoutHighlightTitle(WorkoutHighlight highlight);
QString workoutHighlightsEmptyHeading();
QString workoutHighlightsEmptyMessage();

struct WorkoutHighlightsDisplayData
{
    QString id;
    QString highlightTitle;
    QString iconName;
    QString workoutType;
    QString workoutName;
    QString dateText;
    QString timeText;
    std::optional<QDateTime> workoutDate;
    QString distanceText;
    QString distanceUnit;
    QString caloriesText;
    QString durationText;
    std::optional<QString> paceText;
    /// A system colour name or "#RRGGBB".
    QString accentColor;
    bool hasWorkout = false;
    bool operator==(const WorkoutHighlightsDisplayData&) const = default;
};

/// The empty state: the kind's title, "No workouts yet" as name, the message as time text, an orange flame.
WorkoutHighlightsDisplayData emptyHighlightDisplayData(WorkoutHighlight highlight);
/// The display data of a workout: its type's symbol and name, its date, time and formatted metrics in `unitSystem`.
WorkoutHighlightsDisplayData highlightDisplayData(WorkoutHighlight highlight, const WorkoutData& workout,
                                                  UnitSystem unitSystem);

/// The line under the empty state's heading.
QString highlightDateLine(const WorkoutHighlightsDisplayData& data);
/// The line under the workout's name: its date when it started on another day than today, else its time.
QString highlightWhenLine(const WorkoutHighlightsDisplayData& data, const QDateTime& now);
/// The workout's detail link; empty for the empty state.
QUrl highlightTapLink(const WorkoutHighlightsDisplayData& data);

struct CompactMetric
{
    QString icon;
    QString label;
    QString value;
    QString color;
    bool operator==(const CompactMetric&) const = default;
};
/// Distance, duration, calories and, when there is a pace, the average pace.
QList<CompactMetric> highlightMetrics(const WorkoutHighlightsDisplayData& data);

/// "1h 5m", "25m 30s", "45s": at most two units, leading zero units dropped; "--" for no time.
QString abbreviatedDuration(double seconds);

} // namespace vexlo::widgets::charts
