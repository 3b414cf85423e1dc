#include "app/settings/StepGoalHistory.h"

#include "app/foundation/DayKey.h"
#include "app/settings/Settings.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <limits>

namespace vexlo::StepGoalHistory {

qint64 goal(const QDateTime& date, const QList<GoalChangeEntry>& log, qint64 currentGoal,
            const CalendarSettings& calendar)
{
    const qint64 fallback = currentGoal > 0 ? currentGoal : defaultStepGoal;
    const QString key = dayKey(date, calendar);
    const GoalChangeEntry* inForce = nullptr;
    for (const auto& entry : log) {
        if (entry.date > key)
            continue;
        if (!inForce || entry.date > inForce->date)
            inForce = &entry;
    }
    if (!inForce || inForce->goal <= 0)
        return fallback;
    return inForce->goal;
}

qint64 goal(const QDateTime& date, const QList<GoalChangeEntry>& log)
{
    return goal(date, log, Settings::stepGoal().read());
}

qint64 totalGoal(const QList<QDateTime>& dates, const QList<GoalChangeEntry>& log)
{
    return totalGoal(dates, log, Settings::stepGoal().read(), Calendar::current());
}

qint64 totalGoal(const QList<QDateTime>& dates, const QList<GoalChangeEntry>& log, qint64 currentGoal,
                 const CalendarSettings& calendar)
{
    qint64 total = 0;
    for (const auto& date : dates) {
        const qint64 g = goal(date, log, currentGoal, calendar);
        if (total > std::numeric_limits<qint64>::max() - g)
            return std::numeric_limits<qint64>::max();
        total += g;
    }
    return total;
}

namespace {

/// The stored elements of a list key, not decoded, so that a change can keep the ones that do not read back:
/// one such element makes the whole list read as its default, and writing a change to that default back
/// would erase everything stored. None (and a log line) when the stored value is no list at all.
std::optional<QVariantList> storedElements(const SettingsKeyBase& key, const QString& refusal)
{
    const QVariant stored = key.suite().persistentValue(key.name());
    if (stored.isValid() && stored.typeId() != QMetaType::QVariantList) {
        Log::line(u"StepGoalHistory", QStringLiteral("%1 is unreadable; %2").arg(key.name(), refusal));
        return std::nullopt;
    }
    return stored.toList();
}

} // namespace

bool recordGoalChange(qint64 newGoal)
{
    if (!Settings::isStepGoal(newGoal)) {
        Log::line(u"StepGoalHistory", QStringLiteral("Refused a daily goal of %1").arg(newGoal));
        return false;
    }
    const auto& key = Settings::goalChangeLog();
    if (!storedElements(key, QStringLiteral("the change is not recorded")))
        return false;
    // The log reads entry by entry: what does not read back or cannot be trusted is left out of the new log.
    QList<GoalChangeEntry> log = key.read();
    const QString today = dayKey(Clock::now());
    const auto todayEntry =
        std::find_if(log.begin(), log.end(), [&today](const GoalChangeEntry& entry) { return entry.date == today; });
    if (todayEntry != log.end())
        todayEntry->goal = newGoal;
    else
        log.append({today, newGoal});
    return key.write(log);
}

bool isRestDay(const QDateTime& date)
{
    return Settings::restDays().read().contains(dayKey(date));
}

void toggleRestDay(const QDateTime& date)
{
    const auto& key = Settings::restDays();
    const QString day = dayKey(date);
    const QVariant stored = key.suite().persistentValue(key.name());
    if (!stored.isValid() || SettingsCodec<QSet<QString>>::decode(stored)) {
        QSet<QString> days = key.read();
        if (!days.remove(day))
            days.insert(day);
        key.write(days);
        return;
    }
    // A stored set that does not read back reads as empty: toggle among the stored elements instead.
    auto elements = storedElements(key, QStringLiteral("the rest day is not changed"));
    if (!elements)
        return;
    const auto isDay = [&day](const QVariant& element) {
        return element.typeId() == QMetaType::QString && element.toString() == day;
    };
    if (elements->removeIf(isDay) == 0)
        elements->append(day);
    key.suite().setValue(key.name(), *elements);
}

double goalProgress(qint64 steps, qint64 goal)
{
    const qint64 divisor = goal > 0 ? goal : defaultStepGoal;
    if (steps <= 0)
        return 0.0;
    return static_cast<double>(steps) / static_cast<double>(divisor);
}

bool isGoalReached(qint64 steps, qint64 goal)
{
    return goalProgress(steps, goal) >= 1.0;
}

} // namespace vexlo::StepGoalHistory
