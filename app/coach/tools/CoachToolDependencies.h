#pragma once
// What the coach's tools read and write through: the health store, the workout database, the reminders store,
// where a reminder is shown and the language the tools answer in. The composition root hands in its health store,
// workout database, reminders, reminders sheet and models; tests hand in stores on a temporary directory.

#include "app/coach/models/CoachModels.h"
#include "app/coach/tools/ReminderViewer.h"

#include <memory>

namespace vexlo {

class WorkoutRepository;
namespace health {
class HealthStore;
}
namespace reminders {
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
    /// Shows one reminder the coach wrote.
    std::shared_ptr<ReminderViewer> reminderViewer = std::make_shared<NoReminderViewer>();
    /// The clock tool writes the date in the models' app locale.
    std::shared_ptr<const CoachModels> models = std::make_shared<NoCoachModels>();

    health::HealthStore& healthStoreInUse() const;
    WorkoutRepository& workoutsInUse() const;
    reminders::ReminderStore& remindersInUse() const;
};

} // namespace vexlo
