#include "app/shell/compose/Coach.h"

namespace vexlo::compose {

std::unique_ptr<Coach> makeCoach(PlatformServices& platform, HealthServices& health, Steps& steps,
                                 Notifications& notifications)
{
    auto coach =
        std::make_unique<Coach>(platform.reminders, *health.store, steps.workoutRepository, notifications.permission);
    installLanguageModelServices(*coach->modelKeys, DefaultsSuite::standard(), coach->searchParser,
                                 notifications.manager.contentGenerator());
    // Asked once at start, so that a chat or a search chooses its model without waiting.
    PrivateCloudComputeAvailability::checkAvailability([](bool) {});
    coach->reminderDetails.install();
    coach::WorkoutChats::install(&coach->screens);
    return coach;
}

} // namespace vexlo::compose
