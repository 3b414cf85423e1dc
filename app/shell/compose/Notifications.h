#pragma once

#include "app/location/LocationManager.h"
#include "app/notifications/NotificationManager.h"
#include "app/notifications/NotificationPermissionManager.h"
#include "app/shell/compose/Platform.h"
#include "app/shell/compose/Steps.h"
#include "app/steps/DataStore.h"
#include "app/workouts/store/NewWorkoutFollowUp.h"
#include "platform/notifications/UserNotificationCenter.h"

#include <memory>

namespace vexlo::compose {

/// What the notification manager reads of the data store.
class StoreNotificationSteps final : public NotificationStepData
{
public:
    explicit StoreNotificationSteps(const DataStore& store) : store_(store) {}
    int currentStreakCount() const override { return store_.currentStreakCount(); }
    std::optional<qint64> stepCountOfDay(const QDateTime& moment) const override
    {
        const QDate day = Calendar::dayOf(moment);
        for (const auto& record : store_.stepDailyRecords()) {
            if (Calendar::dayOf(record.date) == day)
                return record.stepCount;
        }
        return std::nullopt;
    }

private:
    const DataStore& store_;
};

/// The notification permission and the notification manager over the desktop's notification centre, and the
/// follow-up of a workout that has just ended, which posts through the manager and asks the location manager.
struct Notifications
{
    Notifications(notifications::UserNotificationCenter& center, Steps& steps, LocationManager& location)
        : permission(center), stepData(steps.dataStore), manager(permission, center, stepData),
          workoutFollowUp(steps.workoutRepository, manager, location)
    {
    }

    NotificationPermissionManager permission;
    StoreNotificationSteps stepData;
    NotificationManager manager;
    NewWorkoutFollowUp workoutFollowUp;
};

/// The managers, following the data store's goal announcements and its workout imports.
std::unique_ptr<Notifications> makeNotifications(PlatformServices& platform, Steps& steps, LocationManager& location);

} // namespace vexlo::compose
