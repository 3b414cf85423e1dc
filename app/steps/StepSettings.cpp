/*
 * Gives the step code plain functions over the typed settings keys, and works out which goal
 * applied on a given day.
 */
#include "app/steps/StepSettings.h"

#include "app/settings/Settings.h"

namespace vexlo::StepSettings {

qint64 stepGoal()
{
    return Settings::stepGoal().read();
}

QList<GoalChange> goalChangeLog()
{
    return Settings::goalChangeLog().read();
}

qsizetype storedGoalChangeCount()
{
    // Looks at the raw stored variant instead of the typed read, so entries are counted without
    // being decoded.
    const auto& key = Settings::goalChangeLog();
    const QVariant stored = key.suite().persistentValue(key.name());
    return stored.typeId() == QMetaType::QVariantList ? stored.toList().size() : 0;
}

void setGoalChangeLog(const QList<GoalChange>& log)
{
    Settings::goalChangeLog().write(log);
}

QSet<QString> restDays()
{
    return Settings::restDays().read();
}

QString weekStartsOn()
{
    return Settings::weekStartsOn().read();
}

CalendarViewMode calendarViewMode()
{
    return Settings::calendarViewMode().read();
}

qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal)
{
    const GoalChange* best = nullptr;
    for (const GoalChange& entry : log) {
        // Keys are compared as text, so their text order has to match day order. The strict
        // comparison keeps the first of equal keys, and the log itself may be in any order.
        if (entry.date <= dayKey && (!best || entry.date > best->date))
            best = &entry;
    }
    const qint64 fallback = currentGoal >= 1 ? currentGoal : 10000;
    // With 8000 logged on the 1st and 12000 on the 10th, the 5th gets 8000, the 10th gets 12000
    // and a day before the 1st gets the fallback. A latest entry below 1 also gives the fallback;
    // earlier entries are not tried.
    return best && best->goal >= 1 ? best->goal : fallback;
}

} // namespace vexlo::StepSettings
