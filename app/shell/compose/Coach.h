#pragma once

#include "app/activity/ActivityServices.h"
#include "app/coach/chat/WorkoutChatStore.h"
#include "app/coach/tools/CoachToolDependencies.h"
#include "app/coach/tools/CoachTools.h"
#include "app/coach/tools/ReminderViewer.h"
#include "app/coach/views/WorkoutChats.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/notifications/PrivateCloudComputeAvailability.h"
#include "app/shell/compose/Health.h"
#include "app/shell/compose/Notifications.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Steps.h"
#include "app/shell/services/LanguageModelServices.h"
#include "app/workouts/search/WorkoutSearchParser.h"
#include "app/workouts/store/WorkoutRepository.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/health/HealthStore.h"
#include "platform/lm/ModelKeyStore.h"
#include "platform/reminders/ReminderDetails.h"

#include <memory>

namespace vexlo::compose {

/// Search is offered when one of the language models can parse it.
class LanguageSearchModels final : public activity::SearchModelAvailability
{
public:
    explicit LanguageSearchModels(const WorkoutSearchParser& parser) : parser_(parser) {}
    void privateCloudModelAvailable(std::function<void(bool)> answer) override
    {
        PrivateCloudComputeAvailability::checkAvailability(std::move(answer));
    }
    std::optional<QString> systemModelUnavailableReason() const override { return parser_.onDeviceUnavailableReason(); }

private:
    const WorkoutSearchParser& parser_;
};

/// Search, notification texts, the private-cloud check and the coach talk to the model servers of the settings,
/// with the servers' keys from the keyring; with none set each takes its "model unavailable" road. The coach's
/// chats use its tools over the stores, and the reminders store opens one reminder in its sheet. The chat screens
/// read the chats and the notification settings through the `WorkoutChats` singleton.
struct Coach
{
    /// The chat screen's way to the notification settings, where reminders' alerts are allowed.
    class PermissionSettingsLink final : public coach::AppSettingsLink
    {
    public:
        explicit PermissionSettingsLink(NotificationPermissionManager& permission) : permission_(permission) {}
        void openSettings() override { permission_.openSettings(); }

    private:
        NotificationPermissionManager& permission_;
    };

    Coach(reminders::ReminderStore& reminders, health::HealthStore& healthStore, WorkoutRepository& workouts,
          NotificationPermissionManager& permission)
        : reminderDetails(reminders), chats(chatEnvironment(healthStore, workouts, reminders)),
          settingsLink(permission), screens(chats, settingsLink)
    {
    }
    Coach(const Coach&) = delete;
    Coach& operator=(const Coach&) = delete;
    ~Coach() { coach::WorkoutChats::install(nullptr); }

    std::shared_ptr<lm::ModelKeyStore> modelKeys =
        std::make_shared<lm::ModelKeyStore>(std::make_shared<SystemKeyring>(lm::ModelKeyStore::keyringService()));
    std::shared_ptr<const CoachModels> models = std::make_shared<SettingsCoachModels>(DefaultsSuite::standard());
    WorkoutSearchParser searchParser;
    reminders::ReminderDetails reminderDetails;
    WorkoutChatStore chats;
    PermissionSettingsLink settingsLink;
    coach::WorkoutChats screens;
    // The Activity tab offers search when one of the language models can parse it.
    LanguageSearchModels searchModels{searchParser};

private:
    std::shared_ptr<const CoachChatEnvironment>
    chatEnvironment(health::HealthStore& healthStore, WorkoutRepository& workouts, reminders::ReminderStore& reminders)
    {
        CoachToolDependencies tools{.healthStore = &healthStore,
                                    .workouts = &workouts,
                                    .reminders = &reminders,
                                    .reminderViewer = std::make_shared<SheetReminderViewer>(reminderDetails),
                                    .models = models};
        return std::make_shared<const CoachChatEnvironment>(
            CoachChatEnvironment{.toolbox = makeCoachToolbox(tools), .models = models, .modelKeys = modelKeys});
    }
};

std::unique_ptr<Coach> makeCoach(PlatformServices& platform, HealthServices& health, Steps& steps,
                                 Notifications& notifications);

} // namespace vexlo::compose
