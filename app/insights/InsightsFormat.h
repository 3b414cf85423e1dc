#pragma once
// The number, date and record texts of the year in review.

#include "app/foundation/Units.h"
#include "app/insights/TextRun.h"
#include "app/workouts/model/WorkoutData.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vexlo::insights {

/// `value` modulo `divisor` in 0 ... divisor − 1, also for a negative value (the rotations of weekdays and
/// months, picks by a count).
qint64 nonNegativeModulo(qint64 value, qint64 divisor);

/// The number with `digits` fraction digits and a decimal point whatever the locale, rounded as printf rounds
/// (an exact half to even); "0" for a value that is not finite.
QString fixedDecimal(double value, int digits);

/// The locale's grouped integer ("12,345").
QString formattedSteps(qint64 steps);
/// Kilometres in the unit system, at most one fraction digit, grouped ("3,106.9").
QString formattedDistance(double kilometers, UnitSystem unitSystem);
/// Whole kilocalories, grouped ("12,346").
QString formattedCalories(double kilocalories);
/// "MMM d"; empty without a date.
QString formattedDayDate(const std::optional<QDateTime>& date);
/// "45m" under an hour, "2h 5m" from one on.
QString formattedWorkoutDuration(double seconds);
/// "12 AM", "9 AM", "12 PM", "3 PM"; "--" without an hour.
QString hourLabel(std::optional<int> hour);
/// The full month name; "--" without a month.
QString monthName(std::optional<int> month);
/// The year as plain digits in every locale.
QString yearText(qint64 year);
/// The boarding pass's workout count in capitals: "1 WORKOUT", "12 WORKOUTS".
QString ticketWorkoutCount(qint64 workouts);

/// The eight kinds of personal record, in declaration order.
enum class PersonalRecordType {
    fastestPace,
    mostCalories,
    earliest,
    mostElevation,
    longest,
    farthest,
    latest,
    maxHeartRate
};

std::optional<PersonalRecordType> personalRecordTypeFromRawValue(QStringView text);
QString rawValue(PersonalRecordType type);
QString title(PersonalRecordType type);
QString icon(PersonalRecordType type);
/// A system colour name ("systemPurple").
QString accentColorName(PersonalRecordType type);
/// The order of the cards on the insights page.
QList<PersonalRecordType> insightsRecordOrder();

/// The card's value: "--" without a workout or without the figure.
QString recordValue(PersonalRecordType type, const std::optional<WorkoutData>& workout, UnitSystem unitSystem);
/// The workout's "MMM d", none without a workout.
std::optional<QString> recordSubtitle(const std::optional<WorkoutData>& workout);

// The highlighted record workout's texts.
std::optional<QString> paceValueText(const WorkoutData& workout, UnitSystem unitSystem);
QString caloriesValueText(const WorkoutData& workout);
QString startTimeText(const WorkoutData& workout);
QString elevationValueText(const WorkoutData& workout, UnitSystem unitSystem);
QString durationValueText(const WorkoutData& workout);
QString distanceValueText(const WorkoutData& workout, UnitSystem unitSystem);
QString maxHeartRateText(const WorkoutData& workout);
QString dateText(const WorkoutData& workout);
/// "Your farthest workout was " and the value.
TextRuns recordSentence(PersonalRecordType type, const WorkoutData& workout, UnitSystem unitSystem);
/// "Outdoor Run": the place label only for kinds that name it and a known place, then the kind's name.
QString activityLine(const WorkoutData& workout);
/// "1h 5m • 10.0 km • 512 kcal".
QString summaryLine(const WorkoutData& workout, UnitSystem unitSystem);
/// The temperature's number and symbol ("88°F"); none without a temperature.
std::optional<QString> temperatureText(const WorkoutData& workout, TemperatureUnit unit, UnitSystem unitSystem);
/// "65%"; none without a humidity.
std::optional<QString> humidityText(const WorkoutData& workout);

} // namespace vexlo::insights
