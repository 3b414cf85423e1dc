#pragma once

#include "app/settings/GoalChangeEntry.h"
#include "app/settings/SettingsEnums.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vexlo {

/// The settings the step data reads, through the typed settings keys.
namespace StepSettings {

using GoalChange = GoalChangeEntry;

qint64 stepGoal();
QList<GoalChange> goalChangeLog();
/// How many entries the stored goal log holds, readable or not; 0 when the stored value is no list.
qsizetype storedGoalChangeCount();
void setGoalChangeLog(const QList<GoalChange>& log);
QSet<QString> restDays();
QString weekStartsOn();
CalendarViewMode calendarViewMode();

/// The goal in force on the day of `dayKey`: the entry with the greatest day key not after it (the first of
/// equal keys), else `currentGoal`. As everywhere in the app, a goal below 1 is no goal: such an entry falls
/// back to the current goal, and such a current goal to 10000, so the result can be divided by.
qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal);

} // namespace StepSettings
} // namespace vexlo
