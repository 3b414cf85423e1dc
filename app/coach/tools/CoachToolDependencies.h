#pragma once
// What the coach's tools read and write through: the health store, the workout database, the reminders store,
// the reminders sheet and the reply locale. The composition root hands in its health store, workout database and
// reminders and leaves the others empty for the process's own; tests hand in stores on a temporary directory.

#include <QLocale>
#include <QString>

#include <functional>

namespace vexlo {

class WorkoutRepository;
namespace health {
class HealthStore;
}
namespace reminders {
class ReminderStore;
}

struct CoachToolDependencies
{
    /// The health store the data tools read (the composition root hands in its own).
    health::HealthStore* healthStore = nullptr;
    /// The workout database; the workout and period tools need it (the composition root hands in its own).
    WorkoutRepository* workouts = nullptr;
    /// The reminders the tools read and write; the composition root gives its store.
    reminders::ReminderStore* reminders = nullptr;
    /// Shows one reminder; empty: the installed reminders sheet (reminders::ReminderDetails).
    std::function<void(const QString& identifier)> showReminder;
    /// The locale the clock tool writes the date in; empty: the app's reply locale.
    std::function<QLocale()> replyLocale;

    health::HealthStore& healthStoreInUse() const;
    WorkoutRepository& workoutsInUse() const;
    reminders::ReminderStore& remindersInUse() const;
    QLocale replyLocaleInUse() const;
};

} // namespace vexlo
