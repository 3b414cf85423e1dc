#pragma once

#include "platform/activities/ActivityCenter.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/core/AccessQuestion.h"
#include "platform/defaults/DefaultsSuite.h"
#include "platform/location/LocationService.h"
#include "platform/notifications/DesktopNotificationCenter.h"
#include "platform/photos/DesktopPhotoLibrary.h"
#include "platform/reminders/ReminderStore.h"
#include "platform/tasks/BackgroundTaskScheduler.h"
#include "platform/weather/WeatherProvider.h"
#include "platform/widgets/WidgetCenter.h"

#include <memory>

namespace vexlo::compose {

/// Where the live activities keep their switch: a suite of their own, else the standard suite.
DefaultsSuite& liveActivitySettings();

/// The desktop's services under the managers, each built once: the notification centre and the location answers
/// (which ask in the app's own alert), the photo library and the reminders (which ask in their access questions,
/// the reminders' alarms ring through the notification centre), the background tasks, the live activities, the
/// widget centre, the weather service and the analytics client.
struct PlatformServices
{
    // Before the library and the store that ask in them, so that they outlive both.
    AccessQuestion photoAccess{photos::DesktopPhotoLibrary::allowText(), photos::DesktopPhotoLibrary::denyText()};
    AccessQuestion reminderAccess{reminders::ReminderStore::allowText(), reminders::ReminderStore::denyText()};
    notifications::DesktopNotificationCenter notificationCenter{notifications::DesktopNotificationCenter::Options{}};
    location::LocationAuthorization locationAuthorization{location::LocationAuthorization::defaultPath()};
    photos::DesktopPhotoLibrary photoLibrary{
        {.picturesDirectory = {}, .authorizationPath = {}, .writeBytes = {}, .question = &photoAccess}};
    reminders::ReminderStore reminders{{.databasePath = {},
                                        .authorizationPath = {},
                                        .notificationCenter = &notificationCenter,
                                        .question = &reminderAccess}};
    tasks::BackgroundTaskScheduler backgroundTasks{tasks::BackgroundTaskScheduler::Options{}};
    activities::ActivityCenter liveActivities{activities::ActivityCenter::Options{liveActivitySettings()}};
    widgets::WidgetCenter widgetCenter;
    std::unique_ptr<weather::OpenMeteoWeatherProvider> weather =
        weather::OpenMeteoWeatherProvider::fromSettings(DefaultsSuite::standard());
    analytics::AnalyticsClient analytics;
};

/// The services, with the access questions installed for the root view (the alerts of Vexlo.Photos and
/// Vexlo.Reminders).
std::unique_ptr<PlatformServices> makePlatformServices();

} // namespace vexlo::compose
