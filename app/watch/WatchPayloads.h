#pragma once
// The Data values the phone sends the watch: JSON arrays of records in their stored form. A value that holds a
// number JSON cannot carry (NaN, an infinity) does not encode, and its key is left out of the message.

#include "app/settings/GoalChangeEntry.h"
#include "app/steps/StepDailyRecord.h"
#include "app/workouts/model/WorkoutData.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <optional>

namespace vexlo::WatchPayloads {

/// Every record with its hourly list emptied (the watch draws days, not hours).
std::optional<QByteArray> stepRecords(const QList<StepDailyRecord>& records);
std::optional<QByteArray> goalChangeLog(const QList<GoalChangeEntry>& log);
/// The set's day keys as a JSON array of strings.
std::optional<QByteArray> restDays(const QSet<QString>& days);
/// At most the first `limit` workouts, in the order given.
std::optional<QByteArray> workouts(const QList<WorkoutData>& workouts, qsizetype limit);

/// Seconds since 1970-01-01 00:00 UTC of the installed clock's now.
double timestamp();

} // namespace vexlo::WatchPayloads
