#include "app/steps/StepSettings.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsSuite.h"

namespace vexlo::StepSettings {

DefaultsSuite& suite()
{
    return settingsSuite();
}

qint64 stepGoal()
{
    return Settings::stepGoal().read();
}

QList<GoalChange> goalChangeLog()
{
    return Settings::goalChangeLog().read();
}

QList<GoalChange> readableGoalChanges()
{
    const auto& key = Settings::goalChangeLog();
    const QVariant stored = key.suite().persistentValue(key.name());
    if (stored.typeId() != QMetaType::QVariantList)
        return {};
    QList<GoalChange> entries;
    for (const QVariant& element : stored.toList()) {
        if (auto entry = SettingsCodec<GoalChange>::decode(element))
            entries.append(std::move(*entry));
    }
    return entries;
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

bool appLockEnabled()
{
    return Settings::appLockEnabled().read();
}

qint64 goalInForce(const QString& dayKey, const QList<GoalChange>& log, qint64 currentGoal)
{
    const GoalChange* best = nullptr;
    for (const GoalChange& entry : log) {
        if (entry.date <= dayKey && (!best || entry.date > best->date))
            best = &entry;
    }
    const qint64 fallback = currentGoal >= 1 ? currentGoal : 10000;
    return best && best->goal >= 1 ? best->goal : fallback;
}

} // namespace vexlo::StepSettings
