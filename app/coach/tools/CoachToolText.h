#pragma once
// The pieces the coach's tools write their answers from: activity names, distances, paces, durations and dates,
// all in the model's fixed forms (a full stop as decimal sign, no grouping), and the activity filter they share.

#include "app/foundation/Units.h"
#include "app/workouts/model/WorkoutType.h"
#include "platform/core/Clock.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace vexlo::CoachToolText {

/// The localized name of the kind a stored type text names; an unknown text names `other`.
QString activityName(QStringView storedType);
/// The kinds whose distance and pace the tools write: walking, running, cycling, swimming, hiking and soccer.
bool hasDistanceFigures(WorkoutType type);
/// Whether the stored type text and the filter contain one another, ignoring case by the locale's rules.
bool typeMatches(const QString& storedType, const QString& filter);
/// The text without spaces and tabs at its ends; line breaks stay.
QString trimmedOfSpaces(const QString& text);

/// Metres as "%.2f km" or "%.2f mi".
QString distance(double metres, UnitSystem system);
/// Minutes per kilometre as "5:32/km" (whole minutes, truncated seconds), per mile for imperial.
QString pace(double minutesPerKilometre, UnitSystem system);
/// "45m" under an hour, else "1h 5m" (whole minutes, truncated).
QString shortDuration(double seconds);
/// Seconds rounded to the nearest whole second: "12:05" under an hour, else "1:02:03".
QString clockDuration(double seconds);
/// The value truncated toward zero, "0" for a value that is no finite number.
QString wholeNumber(double value);

/// "May 5" in the calendar's locale.
QString monthDay(const QDateTime& moment, const CalendarSettings& calendar = Calendar::current());
/// "May 5, 2026" in the calendar's locale.
QString monthDayYear(const QDateTime& moment, const CalendarSettings& calendar = Calendar::current());

/// Runs `work` on a pool thread and hands its text to `reply` on the GUI thread.
void answerInBackground(std::function<QString()> work, std::function<void(QString)> reply);

} // namespace vexlo::CoachToolText
