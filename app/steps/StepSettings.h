#pragma once

#include "app/settings/GoalChangeEntry.h"
#include "app/settings/SettingsEnums.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vexlo {

class DefaultsSuite;

/// The settings the step data reads, through the typed settings keys.
namespace StepSettings {

using GoalChange = GoalChangeEntry;

/// The settings suite ("stepRecords" lives there).
DefaultsSuite& suite();

qint64 stepGoal();
QList<GoalChange> goalChangeLog();
/// The entries of the stored goal log that read back, in stored order. One entry that does not read back makes
/// `goalChangeLog` read as empty; this keeps the others. Empty when the stored value is no list.
QList<GoalChange> readableGoalChanges();
void setGoalChangeLog(const QList<GoalChange>& log);
QSet<QString> restDays();
QString weekStartsOn();
CalendarViewMode calendarViewMode();
bool appLockEnabled();

/// The goal in force on the day of `dayKey`: the entry with the greatest day key not after it (the first of
/// equal keys), else `currentGoal`. As everywhere in the app, a goal below 1 is no goal: such an entry falls
/// back to the current goal, and such a current goal to 10000, so the result can be divided by.
qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal);

} // namespace StepSettings
} // namespace vexlo
