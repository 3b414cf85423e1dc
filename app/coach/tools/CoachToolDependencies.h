#pragma once
// What the coach's tools read and write through: the health store, the workout database, the reminders store,
// the reminders sheet and the reply locale. The composition root hands in its health store, workout database,
// reminders and reminders sheet and leaves the locale empty for the app's own; tests hand in stores on a temporary
// directory.

#include <QLocale>
#include <QString>

#include <functional>

namespace vexlo {

class WorkoutRepository;
namespace health {
class HealthStore;
}
namespace reminders {
class ReminderDetails;
class ReminderStore;
} // namespace reminders

struct CoachToolDependencies
{
    /// The health store the data tools read (the composition root hands in its own).
    health::HealthStore* healthStore = nullptr;
    /// The workout database; the workout and period tools need it (the composition root hands in its own).
    WorkoutRepository* workouts = nullptr;
    /// The reminders the tools read and write; the composition root gives its store.
    reminders::ReminderStore* reminders = nullptr;
    /// Shows one reminder; empty: `reminderSheet`.
    std::function<void(const QString& identifier)> showReminder;
    /// The reminders sheet that shows one reminder when `showReminder` is empty; none: nothing is shown.
    reminders::ReminderDetails* reminderSheet = nullptr;
    /// The locale the clock tool writes the date in; empty: the app's reply locale.
    std::function<QLocale()> replyLocale;

    health::HealthStore& healthStoreInUse() const;
    WorkoutRepository& workoutsInUse() const;
    reminders::ReminderStore& remindersInUse() const;
    QLocale replyLocaleInUse() const;
    std::function<void(const QString& identifier)> showReminderInUse() const;
};

} // namespace vexlo
