#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vexlo {

class DefaultsSuite;

/// The settings the step data reads, from the app-group suite (the standard suite when the group cannot be
/// opened). A missing value or one of the wrong type reads as its default.
namespace StepSettings {

/// One change of the daily goal: from day key `date` on the goal was `goal`. Stored as {"date","goal"} JSON text.
struct GoalChange
{
    QString date;
    qint64 goal = 0;
    bool operator==(const GoalChange&) const = default;
};

/// The day granularity of the home summary.
enum class CalendarViewMode { daily, weekly, monthly };

DefaultsSuite& suite();

qint64 stepGoal();                 // "stepGoal", 10000
QList<GoalChange> goalChangeLog(); // "goalChangeLog", empty
void setGoalChangeLog(const QList<GoalChange>& log);
QSet<QString> restDays();            // "restDays", empty
QString weekStartsOn();              // "weekStartsOn", "Sunday"
CalendarViewMode calendarViewMode(); // "calendarViewMode", daily
bool appLockEnabled();               // "appLockEnabled", false

std::optional<QDateTime> dateValue(const QString& key);
void setDateValue(const QString& key, const std::optional<QDateTime>& value);
std::optional<QString> textValue(const QString& key);
void setTextValue(const QString& key, const std::optional<QString>& value);

/// The goal in force on the day of `dayKey`: the entry with the greatest day key not after it (the first of
/// equal keys), else `currentGoal`.
qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal);

} // namespace StepSettings
} // namespace vexlo
